// Friends and notifications end to end: the demo account signs in through the dialog, a friend
// request pushed by the fake store shows as a desktop notification while the window is in the
// background, counts on the bell, leads to the friends panel and is accepted there.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import {
  click,
  DEMO_EMAIL,
  DEMO_PASSWORD,
  demoSeed,
  friendRequestToDemo,
  findCss as find,
  invoke,
  launchClientOn,
  pushUntilOnDesktop,
  signInThroughDialog,
  startFakeStore,
  waitFor,
} from '../harness/index.js';

const findText = (root, tag, text) =>
  root.findElement(By.xpath(`.//${tag}[normalize-space()="${text}"]`)).catch(() => null);
const textOf = async (element) => (element ? element.getText() : null);

test('a pushed friend request reaches the desktop and the bell, and is accepted from the panel', async (t) => {
  const store = await startFakeStore();
  t.after(store.stop);
  const app = await launchClientOn(store);
  t.after(app.stop);
  const { driver, desktop } = app;
  const seed = await demoSeed();
  const kanto = seed.users.find((user) => user.username === 'kanto');

  await signInThroughDialog(driver, DEMO_EMAIL, DEMO_PASSWORD);
  const toggle = await waitFor(() => find(driver, 'header button[aria-label="Amis"]'), { what: 'the friends toggle' });
  const bell = await waitFor(() => find(driver, 'header button[aria-label="Notifications"]'), { what: 'the bell' });
  // The seed holds one request received, from Kanto.
  await waitFor(async () => (await toggle.getText()) === '1', { what: 'one request on the toggle' });
  const unreadAtStart = Number(await bell.getText()) || 0;

  // In the background, a pushed notification goes to the desktop; the stream opens in its own time.
  assert.deepEqual(await invoke(driver, 'plugin:window|minimize'), { ok: null });
  const { shown, pushed } = await pushUntilOnDesktop(store.url, desktop, friendRequestToDemo(seed, kanto));
  assert.equal(shown.summary, `${kanto.display_name} veut être ton ami`);
  assert.equal(shown.body, `@${kanto.username} · Réponds depuis le panneau Amis`);

  await desktop.click('Ouvrir Zumi Store');
  await waitFor(async () => Number(await bell.getText()) === unreadAtStart + pushed, {
    what: `${unreadAtStart + pushed} unread on the bell`,
  });

  // The bell's list leads to the friends panel and marks the notification read.
  await bell.click();
  const list = await waitFor(() => find(driver, '[role=dialog][aria-label="Notifications"]'), { what: "the bell's list" });
  const request = await waitFor(
    async () => (await list.findElements(By.xpath(`.//button[contains(., "${kanto.display_name} veut être ton ami")]`)))[0],
    { what: 'the friend request in the list' },
  );
  // The list pops in: the click waits for it to stand still.
  await click(driver, request, 'the friend request');
  const panel = await waitFor(() => find(driver, 'aside[aria-label="Amis"]'), { what: 'the friends panel' });
  await waitFor(async () => Number((await bell.getText()) || 0) === unreadAtStart + pushed - 1, {
    what: 'one unread fewer on the bell',
  });

  const requests = await waitFor(() => find(driver, 'section[aria-label="Demandes reçues"]'), { what: 'the requests received' });
  const accept = await requests.findElement(By.css(`[data-username="${kanto.username}"] button[aria-label="Accepter"]`));
  await accept.click();
  await waitFor(async () => (await textOf(await findText(driver, 'span', 'Vous êtes maintenant amis.'))) !== null, {
    what: 'the toast that the players are friends',
  });
  await waitFor(async () => (await panel.findElements(By.css('section[aria-label="Demandes reçues"]'))).length === 0, {
    what: 'the request gone',
  });
  await waitFor(async () => (await panel.findElements(By.css(`[data-username="${kanto.username}"]`))).length === 1, {
    what: `${kanto.display_name} among the friends`,
  });
  assert.equal(await toggle.getText(), '');
});
