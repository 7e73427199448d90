// The local fake store (pc/testkit/store) on a free port, with its seed's demo account.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { readFile, readdir, stat } from 'node:fs/promises';
import path from 'node:path';
import assert from 'node:assert/strict';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

import { buildDir, program } from './programs.js';
import { waitFor } from './wait.js';

const SEED = path.resolve(
  path.dirname(fileURLToPath(import.meta.url)),
  '../../../pc/testkit/store/seed/demo-seed.json',
);

export const DEMO_EMAIL = 'ravo@zumi.test';
export const DEMO_PASSWORD = 'Vanille-2026';

/** The seed's demo account as the store keeps it. */
export async function demoSeed() {
  return JSON.parse(await readFile(SEED, 'utf8'));
}

// The archive rate, in bytes a second as `--archive-rate` takes it, at which the largest demo
// archive of the build takes `seconds` to download. The archives hold a program of the build,
// so their size follows the build's options: a test that needs time to act during a download
// asks for a duration, not for a rate.
export async function archiveRateLasting(seconds) {
  const folder = path.join(buildDir, 'pc/testkit/store/archives');
  const names = (await readdir(folder)).filter((name) => name.endsWith('.zip'));
  const sizes = await Promise.all(names.map(async (name) => (await stat(path.join(folder, name))).size));
  assert.ok(sizes.length > 0, `no demo archive in ${folder}`);
  return String(Math.ceil(Math.max(...sizes) / seconds));
}

// Starts the fake store with `args` added (e.g. ['--archive-rate', await archiveRateLasting(10)]);
// resolves to { url, stop } once it has said its port.
export async function startFakeStore(args = []) {
  const child = spawn(program('pc/testkit/store/fake-store'), ['--port', '0', ...args], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  const stop = async () => {
    if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
    await exited;
  };
  const lines = createInterface({ input: child.stdout });
  const port = await Promise.race([
    once(lines, 'line').then(([line]) => line.trim()),
    exited.then((code) => Promise.reject(new Error(`fake-store ended with ${code}`))),
  ]).catch(async (error) => {
    await stop();
    throw error;
  });
  return { url: `http://127.0.0.1:${port}`, stop };
}

// While the client's live stream opens in its own time, pushes `notification` every
// `intervalMs` until the fake desktop `desktop` shows one; gives the first shown and the number
// pushed.
export async function pushUntilOnDesktop(storeUrl, desktop, notification, { intervalMs = 500 } = {}) {
  let pushed = 0;
  const [shown] = await waitFor(
    async () => {
      const notes = await desktop.notifications();
      if (notes.length > 0) return notes;
      await pushNotification(storeUrl, notification);
      pushed++;
      return null;
    },
    { intervalMs, what: 'a desktop notification' },
  );
  return { shown, pushed };
}

// A friend request from the seed's player `from` to the demo account, pushed live.
export const friendRequestToDemo = (seed, from) => ({
  username: seed.demo_username,
  kind: 'friend_request',
  data: { display_name: from.display_name, username: from.username, avatar: from.avatar },
  push: true,
});

// Has the store push a notification to an account: {username, kind, data, push}.
export async function pushNotification(storeUrl, notification) {
  const response = await fetch(`${storeUrl}/admin/notifications`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify(notification),
  });
  assert.equal(response.status, 201, await response.text());
}

// The demo account's friends lists as the store at `storeUrl` holds them: the user names of its
// friends, of the requests it received and of those it sent.
export async function demoFriends(storeUrl) {
  const { token } = await fetch(`${storeUrl}/api/v1/auth/login`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ email: DEMO_EMAIL, password: DEMO_PASSWORD }),
  }).then((response) => response.json());
  const lists = await fetch(`${storeUrl}/api/v1/me/friends`, { headers: { authorization: `Bearer ${token}` } }).then((response) =>
    response.json(),
  );
  const names = (people) => people.map((person) => person.username);
  return { friends: names(lists.friends), incoming: names(lists.incoming), outgoing: names(lists.outgoing) };
}
