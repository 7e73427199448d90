// A Wayland desktop on the test's X display: weston, drawing its screen into an X window
// (its X11 back end, software drawing). A program started with `compositor.env` draws through
// Wayland only; the display's real keys and pointer (keyboard.js, pointer.js) reach the Wayland
// window weston has focused once the pointer rests over weston's window, as a user's would.
import { mkdtemp } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';

import { startServer } from './processes.js';

export const COMPOSITOR_SIZE = { width: 1500, height: 950 };

// Starts weston on the display named by DISPLAY, without a window manager (the X pointer then
// gives weston's window the X keyboard). Resolves once its socket exists, to
// { env, stop }: `env` holds the variables that make a program draw on it, DISPLAY removed.
export async function startCompositor() {
  const runtime = await mkdtemp(path.join(os.tmpdir(), 'zumi-wayland-'));  // mode 0700
  const socket = path.join(runtime, 'wayland-0');
  const stop = await startServer(
    'weston',
    ['--backend=x11-backend.so', '--use-pixman', '--socket=wayland-0', '--idle-time=0',
      `--width=${COMPOSITOR_SIZE.width}`, `--height=${COMPOSITOR_SIZE.height}`],
    { env: { ...process.env, XDG_RUNTIME_DIR: runtime }, folder: runtime, socket, what: 'weston' },
  );
  return {
    env: { WAYLAND_DISPLAY: socket, GDK_BACKEND: 'wayland', XDG_RUNTIME_DIR: runtime, DISPLAY: undefined },
    stop,
  };
}
