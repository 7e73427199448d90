// A Wayland desktop on the test's X display: weston, mutter (GNOME's), KWin (KDE's) or sway
// (tiling), each drawing its screen into an X window (their X11 back ends, software drawing). A
// program started with `compositor.env` draws through Wayland only; the display's real keys and
// pointer (keyboard.js, pointer.js) reach the Wayland window the compositor has focused once the
// pointer rests over the compositor's window, as a user's would.
import { chmod, chown, copyFile, mkdtemp, readdir, rm, stat, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';

import { typeKeys } from './keyboard.js';
import { startGroup, startServer, stopGroup } from './processes.js';

export const COMPOSITOR_SIZE = { width: 1500, height: 950 };

// sway refuses to run as root: it runs as this user, which needs no account.
const SWAY_USER = 4242;

const SIZE = `${COMPOSITOR_SIZE.width}x${COMPOSITOR_SIZE.height}`;

// How each compositor starts in its runtime folder `runtime`: the command, its arguments and
// environment, and the path of the socket it makes (or a function finding it once made).
const COMPOSITORS = {
  weston: async (runtime) => ({
    command: 'weston',
    args: ['--backend=x11-backend.so', '--use-pixman', '--socket=wayland-0', '--idle-time=0',
      `--width=${COMPOSITOR_SIZE.width}`, `--height=${COMPOSITOR_SIZE.height}`],
    env: {},
    socket: path.join(runtime, 'wayland-0'),
  }),
  // Its own session bus: mutter takes GNOME's names on it.
  mutter: async (runtime) => ({
    command: 'dbus-run-session',
    args: ['--', 'mutter', '--nested', '--wayland', '--no-x11', '--wayland-display=wayland-0'],
    env: { MUTTER_DEBUG_DUMMY_MODE_SPECS: SIZE },
    socket: path.join(runtime, 'wayland-0'),
  }),
  // KWin's packaged program carries a file capability that a container refuses: a copy of it
  // runs, under the same name (KWin loads its own platform only into a program of that name).
  kwin: async (runtime) => {
    const command = path.join(runtime, 'kwin_wayland');
    await copyFile('/usr/bin/kwin_wayland', command);
    await chmod(command, 0o755);
    return {
      command: 'dbus-run-session',
      args: ['--', command, '--x11-display', process.env.DISPLAY, '--socket', 'wayland-0', '--no-lockscreen',
        '--width', String(COMPOSITOR_SIZE.width), '--height', String(COMPOSITOR_SIZE.height)],
      env: {},
      socket: path.join(runtime, 'wayland-0'),
    };
  },
  // sway names its socket itself (wayland-N); it reaches the X display with a copy of its
  // cookie that its user can read.
  sway: async (runtime) => {
    const config = path.join(runtime, 'config');
    await writeFile(config, `xwayland disable\nfocus_follows_mouse no\noutput * resolution ${SIZE}\n`);
    const env = { WLR_BACKENDS: 'x11', WLR_RENDERER: 'pixman', WLR_X11_OUTPUTS: '1', HOME: runtime };
    if (process.env.XAUTHORITY) {
      env.XAUTHORITY = path.join(runtime, 'xauthority');
      await copyFile(process.env.XAUTHORITY, env.XAUTHORITY);
      await chown(env.XAUTHORITY, SWAY_USER, SWAY_USER);
    }
    await chown(runtime, SWAY_USER, SWAY_USER);
    const user = String(SWAY_USER);
    return {
      command: 'setpriv',
      args: ['--reuid', user, '--regid', user, '--clear-groups', 'sway', '-c', config],
      env,
      socket: async () => (await readdir(runtime)).find((name) => /^wayland-\d+$/.test(name)),
    };
  },
};

// Starts the compositor `name` (weston, mutter, kwin or sway) on the display named by DISPLAY,
// without a window manager (the X pointer then gives its window the X keyboard). Resolves once its socket
// exists, to { env, stop }: `env` holds the variables that make a program draw on it, DISPLAY
// removed.
export async function startCompositor(name = 'weston') {
  const start = COMPOSITORS[name];
  if (!start) throw new Error(`no compositor ${name}`);
  const runtime = await mkdtemp(path.join(os.tmpdir(), 'zumi-wayland-'));  // mode 0700
  const { command, args, env, socket } = await start(runtime);
  let found = typeof socket === 'string' ? socket : null;
  const ready = found ? found : async () => {
    const file = await socket();
    if (file) found = path.join(runtime, file);
    return Boolean(file);
  };
  const stop = await startServer(command, args, {
    env: { ...process.env, ...env, XDG_RUNTIME_DIR: runtime, WAYLAND_DISPLAY: undefined },
    folder: runtime,
    socket: ready,
    what: name,
  });
  return {
    env: { WAYLAND_DISPLAY: found, GDK_BACKEND: 'wayland', XDG_RUNTIME_DIR: runtime, DISPLAY: undefined },
    stop,
  };
}

// Opens another Wayland window on the compositor whose variables are `env` (a launch's
// `waylandEnv`): weston's terminal, whose shell keeps the first key typed into it in a file.
// Resolves to { hasKeyboard, stop }: hasKeyboard() types "x" with the display's keys and
// resolves to whether the terminal has had it.
export async function startTerminal(env) {
  const folder = await mkdtemp(path.join(os.tmpdir(), 'zumi-terminal-'));
  const line = path.join(folder, 'line');
  const shell = path.join(folder, 'shell');
  await writeFile(shell, `#!/bin/sh\nstty -icanon min 1\nhead -c 1 > ${line}.part && mv ${line}.part ${line}\nexec sleep 3600\n`, { mode: 0o755 });
  const child = startGroup('weston-terminal', [`--shell=${shell}`], { env: { ...process.env, ...env }, stdio: 'ignore' });
  return {
    hasKeyboard: async () => {
      await typeKeys('x');
      return stat(line).then(() => true, () => false);
    },
    stop: async () => {
      await stopGroup(child);
      await rm(folder, { recursive: true, force: true });
    },
  };
}
