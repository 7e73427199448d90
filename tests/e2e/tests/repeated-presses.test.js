// A press repeated on a control at work, in the real client: Enter twice on "Accepter" while the
// store's friends answers are slow accepts once and refuses nobody, the focus staying on the
// pressed control while it works; a double click (80 ms) on a download's "Annuler" cancels one
// download. A double click on "Jouer", or Enter twice on it, starts the game once. The second
// click of a double click lands where the first one changed the page, and does nothing there: on
// the next card's "Désinstaller" with the installed games shown, on the "Installer" that took the
// place of "Jouer" with all games shown. Those double clicks wait, between their clicks, for the
// first one's effect, in a client whose desktop allows slow double clicks.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { By, Key } from 'selenium-webdriver';

import {
  allowSlowDoubleClicks,
  click,
  demoFriends,
  doubleClickOnScreen,
  doubleClickOnScreenAfter,
  invoke,
  installedGames,
  launchDownloadingClient,
  launchSignedInClient,
  launchWithLibrary,
  processesInside,
  screenshot,
  signalIfRunning,
  textOf,
  waitFor,
} from '../harness/index.js';

// As over a slow network: the friends panel's answers come 2.5 s after its requests.
const FRIENDS_HELD_MS = 2500;
// A quick double press of Enter, or a held key's repeat.
const ENTER_GAP_MS = 300;
// A user's double click.
const DOUBLE_CLICK_GAP_MS = 80;

// Records the clicks the page receives from now on in window.__clicks: each one's count (`detail`),
// the item (`data-item`) and the name of the button it landed in.
const recordClicks = (driver) =>
  driver.executeScript(`
    window.__clicks = [];
    document.addEventListener('click', (event) => {
      const control = event.target.closest('button');
      window.__clicks.push({
        detail: event.detail,
        item: event.target.closest('[data-item]')?.dataset.item ?? null,
        control: control && (control.getAttribute('aria-label') ?? control.textContent.trim()),
      });
    }, true);`);
const clicksSeen = (driver) => driver.executeScript('return window.__clicks');
const clicksCame = (driver, count) =>
  waitFor(async () => (await clicksSeen(driver)).length === count, { what: `${count} click(s) on the page` });

// The signed-in client, its desktop allowing slow double clicks, with `games` of the demo library
// installed, showing the library under `filter`.
const libraryWith = (t, games, filter) => launchWithLibrary(t, games, filter, { prepareHome: allowSlowDoubleClicks });

const cards = (driver) => driver.findElements(By.css('main li[data-item]'));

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

test('a double click on "Désinstaller" with the installed games shown uninstalls one game, the second click landing on the next card', async (t) => {
  const { driver } = await libraryWith(t, ['Baolina Cup', 'Lemur Quest'], 'Installés');
  await waitFor(async () => (await cards(driver)).length === 2, { what: 'the two installed games' });
  const [first, next] = await Promise.all((await cards(driver)).map((card) => card.getAttribute('data-item')));
  const uninstall = await driver.findElement(By.css(`main li[data-item="${first}"] button[aria-label="Désinstaller"]`));

  await recordClicks(driver);
  await doubleClickOnScreenAfter(driver, uninstall, () =>
    waitFor(async () => (await cards(driver)).length === 1, { what: 'the first card gone' }),
  );
  await clicksCame(driver, 2);
  const left = await installedGames(driver);
  await screenshot(driver, 'repeated-presses-uninstall');
  assert.deepEqual(await clicksSeen(driver), [
    { detail: 1, item: first, control: 'Désinstaller' },
    { detail: 2, item: next, control: 'Désinstaller' },
  ]);
  assert.deepEqual(left, [next], `${first} uninstalled, ${next} kept`);
  assert.equal((await cards(driver)).length, 1);
});

test('a double click on "Désinstaller" with all games shown leaves the game uninstalled and not queued', async (t) => {
  const { driver } = await libraryWith(t, ['Baolina Cup'], 'Tous');
  const card = await waitFor(() => driver.findElement(By.css('main li[data-item="baolina-cup"]')).catch(() => null), {
    what: 'the card of Baolina Cup',
  });
  const uninstall = await card.findElement(By.css('button[aria-label="Désinstaller"]'));

  await recordClicks(driver);
  await doubleClickOnScreenAfter(driver, uninstall, () =>
    waitFor(async () => (await card.findElements(By.css('button[aria-label="Désinstaller"]'))).length === 0, {
      what: '"Désinstaller" gone',
    }),
  );
  await clicksCame(driver, 2);
  assert.deepEqual(await installedGames(driver), []);
  await screenshot(driver, 'repeated-presses-uninstall-all');
  const [pressed, second] = await clicksSeen(driver);
  assert.deepEqual(pressed, { detail: 1, item: 'baolina-cup', control: 'Désinstaller' });
  assert.match(second.control, /^Installer/, 'the second click landed on "Installer"');
  assert.equal(second.detail, 2);
  assert.match(await textOf(driver, 'main li[data-item="baolina-cup"] div.col-span-2 button'), /^Installer/, 'not queued');
  assert.equal(await textOf(driver, 'footer'), 'Aucun téléchargement en cours.');
});

// Two presses on "Jouer": the second once the first launch has been answered, as a double click's
// second click, or a second Enter 0.3 s later, comes on a quiet machine.
const playTwice = {
  'a double click': async (driver, play, answered) => doubleClickOnScreenAfter(driver, play, answered),
  'Enter twice': async (driver, play, answered) => {
    await driver.executeScript('arguments[0].focus({ focusVisible: true })', play);
    await driver.actions().sendKeys(Key.ENTER).perform();
    await answered();
    await driver.actions().sendKeys(Key.ENTER).perform();
  },
};

for (const [how, pressTwice] of Object.entries(playTwice)) {
  test(`${how} on "Jouer" starts one process of the game`, async (t) => {
    const { driver, home } = await libraryWith(t, ['Baolina Cup'], 'Installés');
    const games = [];
    t.after(() => games.forEach((pid) => signalIfRunning(pid, 'SIGTERM')));
    const play = await waitFor(
      () => driver.findElement(By.xpath("//main//li[@data-item='baolina-cup']//button[normalize-space(.)='Jouer']")).catch(() => null),
      { what: '"Jouer" of Baolina Cup' },
    );

    // The game's processes once the native side has answered the press(es) seen so far.
    const gameProcesses = async (presses) => {
      await clicksCame(driver, presses);
      await invoke(driver, 'installed_games');
      const found = await processesInside(home);
      games.push(...found);
      return found;
    };
    await recordClicks(driver);
    let first = [];
    await pressTwice(driver, play, async () => {
      first = await gameProcesses(1);
    });
    const last = await gameProcesses(2);
    assert.equal(first.length, 1, `one process after the first press: ${first.join(', ')}`);
    assert.deepEqual(last, first, 'the same single process after the second press');
  });
}

test('a double click on the current download\'s "Annuler" cancels that download only', async (t) => {
  const { driver } = await launchDownloadingClient(t, { downloadSeconds: 240, games: ['Baolina Cup', 'Lemur Quest'] });
  await click(driver, By.css('footer button'), 'the download bar');
  const current = () => textOf(driver, 'main section[aria-label="En cours"] button');
  await waitFor(async () => (await current()) === 'Baolina Cup', { what: 'the current download' });
  const cancel = await driver.findElement(By.xpath('//main//section[@aria-label="En cours"]//button[normalize-space(.)="Annuler"]'));

  await recordClicks(driver);
  await doubleClickOnScreen(driver, cancel, DOUBLE_CLICK_GAP_MS);
  await waitFor(async () => (await clicksSeen(driver)).length === 2, { what: 'the two clicks on the page' });
  await waitFor(async () => (await current()) !== 'Baolina Cup', { what: 'Baolina Cup cancelled' });
  // The native side has answered every command sent before this one, and the page drew since.
  await invoke(driver, 'installed_games');
  await driver.executeAsyncScript('requestAnimationFrame(() => requestAnimationFrame(arguments[0]))');
  await screenshot(driver, 'repeated-presses-cancel');
  assert.equal(await current(), 'Lemur Quest', 'the next download goes on');
});
