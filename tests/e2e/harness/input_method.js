// An input method on the test's session: ibus's daemon on a socket of its own, which GTK's ibus
// module reaches through the variables of `env`. Every key press of the program goes through it
// first, as on desktops that set GTK_IM_MODULE=ibus.
import { mkdtemp, readdir, readFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';

import { startServer } from './processes.js';

// Starts the daemon without its panel, configuration or emoji programs, in a home folder of its
// own (it keeps its settings and caches there), removed when it stops. Resolves once it listens,
// to { env, loadedByProgram, stop }.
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
  // Whether a program given `env` has loaded GTK's ibus module, which talks to the daemon: GTK
  // falls back to its own input method without a word where the module is missing.
  const loadedByProgram = async () => {
    for (const pid of await readdir('/proc')) {
      const environ = await readFile(`/proc/${pid}/environ`, 'latin1').catch(() => '');
      if (!environ.split('\0').includes(`IBUS_ADDRESS=${address}`)) continue;
      const maps = await readFile(`/proc/${pid}/maps`, 'latin1').catch(() => '');
      if (maps.includes('/im-ibus.so')) return true;
    }
    return false;
  };
  return { env: { GTK_IM_MODULE: 'ibus', IBUS_ADDRESS: address }, loadedByProgram, stop };
}
