// Live notifications end to end: the local fake store pushes a notification on its event stream,
// the signed-in client hands it to the page and, with its window in the background, shows it as a
// desktop notification.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  DEMO_EMAIL,
  DEMO_PASSWORD,
  demoSeed,
  invoke,
  launchClientOn,
  pageEvents,
  pushNotification,
  recordPageEvents,
  startFakeStore,
  waitFor,
} from '../harness/index.js';

const PUSH_INTERVAL_MS = 500;

test('a pushed notification reaches the page and, in the background, the desktop', async (t) => {
  const store = await startFakeStore();
  t.after(store.stop);
  const { demo_username: username } = await demoSeed();

  const app = await launchClientOn(store);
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
