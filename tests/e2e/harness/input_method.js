// An input method on the test's session: ibus's daemon on a socket of its own, which GTK's ibus
// module reaches through the variables of `env`. Every key press of the program goes through it
// first, as on desktops that set GTK_IM_MODULE=ibus.
import { mkdtemp } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';

import { startServer } from './processes.js';

// Starts the daemon without its panel, configuration or emoji programs. Resolves once it
// listens, to { env, stop }.
export async function startInputMethod() {
  const folder = await mkdtemp(path.join(os.tmpdir(), 'zumi-ibus-'));
  const socket = path.join(folder, 'ibus');
  const stop = await startServer(
    'ibus-daemon',
    ['--single', '--panel=disable', '--emoji-extension=disable', '--cache=none', `--address=unix:path=${socket}`],
    { folder, socket, what: "ibus's daemon" },
  );
  return { env: { GTK_IM_MODULE: 'ibus', IBUS_ADDRESS: `unix:path=${socket}` }, stop };
}
