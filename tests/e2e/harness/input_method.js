// An input method on the test's session: ibus's daemon on a socket of its own, which GTK's ibus
// module reaches through the variables of `env`. Every key press of the program goes through it
// first, as on desktops that set GTK_IM_MODULE=ibus.
import { mkdtemp, rm, stat } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';

import { startGroup, stopGroup } from './processes.js';
import { waitFor } from './wait.js';

// Starts the daemon without its panel, configuration or emoji programs. Resolves once it
// listens, to { env, stop }.
export async function startInputMethod() {
  const folder = await mkdtemp(path.join(os.tmpdir(), 'zumi-ibus-'));
  const socket = path.join(folder, 'ibus');
  const child = startGroup(
    'ibus-daemon',
    ['--single', '--panel=disable', '--emoji-extension=disable', '--cache=none', `--address=unix:path=${socket}`],
    { stdio: ['ignore', 'pipe', 'pipe'] },
  );
  const stop = async () => {
    await stopGroup(child);
    await rm(folder, { recursive: true, force: true });
  };
  try {
    await Promise.race([
      waitFor(() => stat(socket).then(() => true, () => false), { what: "ibus's daemon" }),
      child.exited.then(() => Promise.reject(new Error(`ibus-daemon ended: ${child.output}`))),
    ]);
  } catch (error) {
    await stop();
    throw error;
  }
  return { env: { GTK_IM_MODULE: 'ibus', IBUS_ADDRESS: `unix:path=${socket}` }, stop };
}
