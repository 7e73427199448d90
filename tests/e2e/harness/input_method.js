// An input method on the test's session: ibus's daemon on a socket of its own, which GTK's ibus
// module reaches through the variables of `env`. Every key press of the program goes through it
// first, as on desktops that set GTK_IM_MODULE=ibus.
import { execFile } from 'node:child_process';
import { mkdtemp } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

import { startServer } from './processes.js';

// Starts the daemon without its panel, configuration or emoji programs, in a home folder of its
// own (it keeps its settings and caches there), removed when it stops. Resolves once it listens,
// to { env, focusedContext, stop }.
export async function startInputMethod() {
  const folder = await mkdtemp(path.join(os.tmpdir(), 'zumi-ibus-'));
  const socket = path.join(folder, 'ibus');
  const address = `unix:path=${socket}`;
  const stop = await startServer(
    'ibus-daemon',
    ['--single', '--panel=disable', '--emoji-extension=disable', '--cache=none', `--address=${address}`],
    {
      folder,
      socket,
      what: "ibus's daemon",
      env: {
        ...process.env,
        HOME: folder,
        XDG_CONFIG_HOME: path.join(folder, '.config'),
        XDG_CACHE_HOME: path.join(folder, '.cache'),
        XDG_DATA_HOME: path.join(folder, '.local/share'),
      },
    },
  );
  // The input context a program has focused on the daemon ("/org/freedesktop/IBus/InputContext_1"),
  // or null: GTK uses the daemon only where its ibus module reached it, and falls back to its own
  // input method without a word.
  const focusedContext = async () => {
    const { stdout } = await promisify(execFile)('dbus-send', [
      `--bus=${address}`, '--print-reply', '--dest=org.freedesktop.IBus', '/org/freedesktop/IBus',
      'org.freedesktop.DBus.Properties.Get', 'string:org.freedesktop.IBus', 'string:CurrentInputContext',
    ]);
    return stdout.match(/object path "(\/org\/freedesktop\/IBus\/InputContext_\d+)"/)?.[1] ?? null;
  };
  return { env: { GTK_IM_MODULE: 'ibus', IBUS_ADDRESS: address }, focusedContext, stop };
}
