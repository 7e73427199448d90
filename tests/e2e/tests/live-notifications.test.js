// Live notifications end to end: the local fake store pushes a notification on its event stream,
// the signed-in client hands it to the page and, with its window in the background, shows it as a
// desktop notification.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';

import { invoke, launch, program, waitFor } from '../harness/index.js';

const SEED = path.resolve(
  path.dirname(fileURLToPath(import.meta.url)),
  '../../../pc/testkit/store/seed/demo-seed.json',
);
const DEMO_EMAIL = 'ravo@zumi.test';
const DEMO_PASSWORD = 'Vanille-2026';
const PUSH_INTERVAL_MS = 500;

// Starts the fake store on a free port; resolves to { url, stop } once it has said its port.
async function startFakeStore() {
  const child = spawn(program('pc/testkit/store/fake-store'), ['--port', '0'], {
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

async function pushNotification(storeUrl, notification) {
  const response = await fetch(`${storeUrl}/admin/notifications`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify(notification),
  });
  assert.equal(response.status, 201, await response.text());
}

// Subscribes the page to `event`; what arrives collects in window.__received[event].
function recordPageEvents(driver, event) {
  return driver.executeAsyncScript(
    `const [event, done] = arguments;
     window.__received = window.__received ?? {};
     window.__received[event] = [];
     window.__ZUMI_TRANSPORT__.listen(event, (e) => window.__received[event].push(e.payload))
       .then(() => done(true), (err) => done(String(err)));`,
    event,
  );
}

const pageEvents = (driver, event) =>
  driver.executeScript('return window.__received[arguments[0]]', event);

test('a pushed notification reaches the page and, in the background, the desktop', async (t) => {
  const store = await startFakeStore();
  t.after(store.stop);
  const { demo_username: username } = JSON.parse(await readFile(SEED, 'utf8'));

  const app = await launch({
    binary: program('pc/client/quorvenadlix_pc'),
    args: ['--automation'],
    browserName: 'Zumi Store',
    env: { QUORVENADLIX_API_URL: store.url },
  });
  t.after(app.stop);
  const { driver, desktop } = app;

  const signIn = await invoke(driver, 'account_login', {
    email: DEMO_EMAIL,
    password: DEMO_PASSWORD,
  });
  assert.ok('ok' in signIn, `sign-in refused: ${signIn.err}`);
  assert.equal(await recordPageEvents(driver, 'notifications'), true);
  assert.deepEqual(await invoke(driver, 'notifications_reconnect'), { ok: null });

  assert.deepEqual(await invoke(driver, 'plugin:window|minimize'), { ok: null });

  // The stream opens in its own time after the reconnect: push until the desktop shows one.
  const notification = {
    username,
    kind: 'studio_game',
    data: { studio: 'Studio Tsara', title: 'Lavitra' },
    push: true,
  };
  const [toast] = await waitFor(
    async () => {
      const toasts = await desktop.notifications();
      if (toasts.length > 0) return toasts;
      await pushNotification(store.url, notification);
      return null;
    },
    { intervalMs: PUSH_INTERVAL_MS, what: 'a desktop notification' },
  );
  assert.equal(toast.summary, 'Nouveau jeu de Studio Tsara');
  assert.equal(toast.body, 'Lavitra');

  const [payload] = await waitFor(
    async () => {
      const events = await pageEvents(driver, 'notifications');
      return events.length > 0 && events;
    },
    { what: 'a notifications event on the page' },
  );
  const event = typeof payload === 'string' ? JSON.parse(payload) : payload;
  assert.equal(event.notification.kind, 'studio_game');
  assert.deepEqual(event.notification.data, notification.data);
});
