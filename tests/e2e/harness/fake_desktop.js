import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

import { startGroup, stopGroup } from './processes.js';
import { PATIENCE_MS, waitFor, withTimeout } from './wait.js';

const SCRIPT = fileURLToPath(new URL('./fake_desktop.py', import.meta.url));
const START_TIMEOUT_MS = PATIENCE_MS;

// The fake desktop service (fake_desktop.py) on the test's session bus: a status-notifier
// watcher and a notification server that record what they get, and can choose tray menu
// entries. Start it before the program under test.
export class FakeDesktop {
  // watcher: false leaves the tray's bus name unowned; host: false keeps the watcher but with
  // nobody to show the icons; notifications: false leaves the notification server out.
  static async start({ watcher = true, host = true, notifications = true } = {}) {
    const args = [SCRIPT];
    if (!watcher) args.push('--no-watcher');
    if (!host) args.push('--no-host');
    if (!notifications) args.push('--no-notifications');
    const child = startGroup('/usr/bin/python3', args, { stdio: ['pipe', 'pipe', 'pipe'] });
    const desktop = new FakeDesktop(child);
    const first = await withTimeout(
      Promise.race([desktop.#next(), child.exited.then(() => ({ error: 'exited' }))]),
      START_TIMEOUT_MS,
      'fake desktop did not start',
    ).catch((error) => ({ error: error.message }));
    if (!first.ready) {
      await stopGroup(child);
      throw new Error(`fake desktop failed: ${first.error ?? JSON.stringify(first)}\n${child.output}`);
    }
    return desktop;
  }

  #child;
  #waiting = []; // resolvers of answers not yet read, oldest first
  #lines = [];

  constructor(child) {
    this.#child = child;
    createInterface({ input: child.stdout }).on('line', (line) => {
      const answer = JSON.parse(line);
      const resolve = this.#waiting.shift();
      if (resolve) resolve(answer);
      else this.#lines.push(answer);
    });
    child.exited.then(() => {
      for (const resolve of this.#waiting.splice(0)) resolve({ error: 'fake desktop ended' });
    });
  }

  #next() {
    if (this.#lines.length) return Promise.resolve(this.#lines.shift());
    return new Promise((resolve) => this.#waiting.push(resolve));
  }

  // One request of fake_desktop.py's protocol; rejects with the service's error text.
  async request(message) {
    const answer = this.#next();
    this.#child.stdin.write(`${JSON.stringify(message)}\n`);
    const result = await answer;
    if (result.error) throw new Error(`fake desktop: ${result.error}`);
    return result;
  }

  async items() {
    return (await this.request({ cmd: 'items' })).items;
  }

  // The entries of a tray item's menu: [{id, label, enabled, visible}].
  async menu(item = 0) {
    return (await this.request({ cmd: 'menu', item })).entries;
  }

  // Chooses the menu entry with this label, as a user would. An entry that ends the program
  // (a quit entry) may take the program off the bus before it answers the click: that is no
  // failure of the click, and the test sees the program's end on its own.
  async click(label, item = 0) {
    try {
      await this.request({ cmd: 'click', item, label });
    } catch (error) {
      if (!error.message.includes('DBus.Error.NoReply')) throw error;
    }
  }

  async notifications() {
    return (await this.request({ cmd: 'notifications' })).notifications;
  }

  // The capabilities the notification server advertises ("body-markup" among them by default).
  async setCaps(caps) {
    await this.request({ cmd: 'set_caps', caps });
  }

  async waitForItems(count = 1, timeoutMs) {
    return waitFor(async () => {
      const items = await this.items();
      return items.length >= count && items;
    }, { timeoutMs, what: `${count} tray item(s)` });
  }

  async waitForNotifications(count = 1, timeoutMs) {
    return waitFor(async () => {
      const shown = await this.notifications();
      return shown.length >= count && shown;
    }, { timeoutMs, what: `${count} notification(s)` });
  }

  async stop() {
    this.#child.stdin.end();
    await withTimeout(this.#child.exited, 5_000, 'fake desktop did not end').catch(() =>
      stopGroup(this.#child, 'SIGKILL'),
    );
  }
}
