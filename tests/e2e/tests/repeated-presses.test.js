// A press repeated on a control at work, in the real client: Enter twice on "Accepter" while the
// store's friends answers are slow accepts once and refuses nobody, the focus staying on the
// pressed control while it works; a double click (80 ms) on a library card's "Désinstaller",
// with the installed games shown, uninstalls one game; one on a download's "Annuler" cancels
// one download. The second click of a double click lands where the first one's item was.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { By, Key } from 'selenium-webdriver';

import {
  buttonByText,
  click,
  demoFriends,
  doubleClickOnScreen,
  invoke,
  launchDownloadingClient,
  launchSignedInClient,
  openStoreGame,
  screenshot,
  textOf,
  waitFor,
} from '../harness/index.js';

// As over a slow network: the friends panel's answers come 2.5 s after its requests.
const FRIENDS_HELD_MS = 2500;
// A quick double press of Enter, or a held key's repeat.
const ENTER_GAP_MS = 300;
// A user's double click.
const DOUBLE_CLICK_GAP_MS = 80;

// Counts the clicks the page receives from now on, with their count (`detail`), in window.__clicks.
const countClicks = (driver) =>
  driver.executeScript(`
    window.__clicks = [];
    document.addEventListener('click', (event) => window.__clicks.push(event.detail), true);`);
const clicksSeen = (driver) => driver.executeScript('return window.__clicks');

test('Enter twice on "Accepter" with slow answers accepts the request, refuses nobody and keeps the focus there', async (t) => {
  const { driver, store } = await launchSignedInClient(t, ['--answer-delay', `/api/v1/me/friends=${FRIENDS_HELD_MS}`]);
  assert.deepEqual((await demoFriends(store.url)).incoming, ['kanto']);

  await click(driver, By.css('header button[aria-label="Amis"]'), 'the friends toggle');
  const accept = await waitFor(
    () => driver.findElement(By.css('aside section[aria-label="Demandes reçues"] [data-username="kanto"] button[aria-label="Accepter"]')).catch(() => null),
    { what: "Kanto Rasoa's request" },
  );
  await driver.executeScript('arguments[0].focus({ focusVisible: true })', accept);
  await driver.actions().sendKeys(Key.ENTER).perform();
  await sleep(ENTER_GAP_MS);
  await driver.actions().sendKeys(Key.ENTER).perform();
  // The answer is held: the pressed control works, and keeps the focus.
  const [busy, focused] = await driver.executeScript(
    'return [arguments[0].getAttribute("aria-busy"), document.activeElement === arguments[0]]',
    accept,
  );
  await screenshot(driver, 'repeated-presses-accept-busy');

  // Once the panel has no command at work and Kanto's row has left the requests, the store holds
  // a friend: a refusal sent after the acceptance would have ended the friendship.
  const requests = () => driver.findElements(By.css('aside section[aria-label="Demandes reçues"] [data-username="kanto"]'));
  await waitFor(async () => (await requests()).length === 0, { what: "Kanto's request answered" });
  await waitFor(async () => (await driver.findElements(By.css('aside [aria-busy="true"]'))).length === 0, { what: 'the panel at rest' });
  await waitFor(async () => (await driver.findElements(By.css('aside [data-username="kanto"]'))).length === 1, {
    what: 'Kanto among the friends',
  });
  const lists = await demoFriends(store.url);
  assert.ok(lists.friends.includes('kanto'), `Kanto is a friend (${JSON.stringify(lists)})`);
  assert.deepEqual(lists.incoming, []);
  assert.deepEqual({ busy, focused }, { busy: 'true', focused: true }, '"Accepter" at work held the focus');
});

test('a double click on "Désinstaller" with the installed games shown uninstalls one game', async (t) => {
  // Two games of the demo library installed, one after the other.
  const { driver } = await launchSignedInClient(t);
  const installed = async () => ((await invoke(driver, 'installed_games')).ok ?? []).map((game) => game.slug).sort();
  for (const [index, game] of ['Baolina Cup', 'Lemur Quest'].entries()) {
    await openStoreGame(driver, game);
    await click(driver, By.xpath("//main//button[starts-with(normalize-space(.), 'Installer')]"), `the install button of ${game}`);
    await waitFor(async () => (await installed()).length === index + 1, { what: `${game} installed` });
  }

  await click(driver, buttonByText('Bibliothèque', '//header'), 'the library tab');
  await click(driver, buttonByText('Installés', '//main'), 'the filter "Installés"');
  const cards = () => driver.findElements(By.css('main li[data-item]'));
  await waitFor(async () => (await cards()).length === 2, { what: 'the two installed games' });
  const [first] = await cards();
  const uninstall = await first.findElement(By.css('button[aria-label="Désinstaller"]'));
  const before = await installed();

  await countClicks(driver);
  await doubleClickOnScreen(driver, uninstall, DOUBLE_CLICK_GAP_MS);
  await waitFor(async () => (await clicksSeen(driver)).length === 2, { what: 'the two clicks on the page' });
  await waitFor(async () => (await cards()).length < 2, { what: 'the first card gone' });
  // The native side has answered every command sent before this one.
  const left = await installed();
  await screenshot(driver, 'repeated-presses-uninstall');
  assert.equal(left.length, 1, `one game uninstalled of ${before.join(', ')}: ${left.join(', ')} left`);
  assert.equal((await cards()).length, 1);
});

test('a double click on the current download\'s "Annuler" cancels that download only', async (t) => {
  const { driver } = await launchDownloadingClient(t, { downloadSeconds: 240, games: ['Baolina Cup', 'Lemur Quest'] });
  await click(driver, By.css('footer button'), 'the download bar');
  const current = () => textOf(driver, 'main section[aria-label="En cours"] button');
  await waitFor(async () => (await current()) === 'Baolina Cup', { what: 'the current download' });
  const cancel = await driver.findElement(By.xpath('//main//section[@aria-label="En cours"]//button[normalize-space(.)="Annuler"]'));

  await countClicks(driver);
  await doubleClickOnScreen(driver, cancel, DOUBLE_CLICK_GAP_MS);
  await waitFor(async () => (await clicksSeen(driver)).length === 2, { what: 'the two clicks on the page' });
  await waitFor(async () => (await current()) !== 'Baolina Cup', { what: 'Baolina Cup cancelled' });
  // The native side has answered every command sent before this one, and the page drew since.
  await invoke(driver, 'installed_games');
  await driver.executeAsyncScript('requestAnimationFrame(() => requestAnimationFrame(arguments[0]))');
  await screenshot(driver, 'repeated-presses-cancel');
  assert.equal(await current(), 'Lemur Quest', 'the next download goes on');
});
