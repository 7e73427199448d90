// A go-between on the program's Wayland connection (harness/wayland_relay.py) that can make a
// quick keystroke's release reach the compositor before the grab request of the popup the key
// opens, every time: the order in which weston refuses the grab (it takes the request's serial,
// the press's, as stale) and dismisses the popup at once. Unarmed, it passes everything on as
// it comes, but for the keyboard's repeat, off.
import { mkdtemp, rm, stat } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { startGroup, stopGroup } from './processes.js';
import { waitFor } from './wait.js';

const SCRIPT = path.join(path.dirname(fileURLToPath(import.meta.url)), 'wayland_relay.py');
const ENTER = 28;  // its Linux key code, as Wayland names keys

export class WaylandRelay {
  #child = null;
  #folder = null;
  #lines = [];

  // Starts passing connections to `compositorSocket` on; resolves once `socket` takes them.
  async start(compositorSocket) {
    this.#folder = await mkdtemp(path.join(os.tmpdir(), 'zumi-relay-'));
    this.socket = path.join(this.#folder, 'wayland-relay');
    this.#child = startGroup('/usr/bin/python3', [SCRIPT, this.socket, compositorSocket], { stdio: ['pipe', 'pipe', 'pipe'] });
    this.#child.stdout.on('data', (text) => this.#lines.push(...text.split('\n').filter(Boolean)));
    await Promise.race([
      waitFor(() => stat(this.socket).then(() => true, () => false), { what: 'the Wayland relay' }),
      this.#child.exited.then(() => Promise.reject(new Error(`the Wayland relay ended: ${this.#child.output}`))),
    ]);
  }

  #count = (line) => this.#lines.filter((seen) => seen === line).length;

  // Orders the events of the next press of Enter and the grab request it leads to as described
  // above; resolves once the relay is armed, before the key is pressed. The keyboard's events
  // from Enter's release on wait for passKeys.
  async refuseNextPopup() {
    const armed = this.#count('armed') + 1;
    this.#child.stdin.write(`refuse ${ENTER}\n`);
    await waitFor(() => this.#count('armed') >= armed, { what: 'the Wayland relay armed' });
  }

  // Passes on the keyboard's events kept back since the ordered Enter's release.
  passKeys() {
    this.#child.stdin.write('keys\n');
  }

  // Resolves once the relay has written `line` `count` times in all: "grab" (a program asked for
  // a popup's grab), "destroyed" (a program destroyed a popup), "dismissed" (the compositor
  // dismissed a popup whose grab was ordered by refuseNextPopup).
  seen(line, count) {
    return waitFor(() => this.#count(line) >= count, { what: `"${line}" ${count} times from the Wayland relay` });
  }

  async stop() {
    if (this.#child) await stopGroup(this.#child);
    if (this.#folder) await rm(this.#folder, { recursive: true, force: true });
  }
}
