// The whole road of a player in the real client, by clicks, against the local fake store: home
// and catalogue, the search by Ctrl+K, a game's page, the sign-in dialog, a purchase against the
// balance, a wish, the download limit, a download paused and resumed until installed, a game
// played and its time counted, a friend request reaching the desktop and the bell, signing out;
// then a restart in the same home folder finds the recent search, the limit and the installed game.
import assert from 'node:assert/strict';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { By, Key } from 'selenium-webdriver';

import {
  DEMO_EMAIL,
  DEMO_PASSWORD,
  PATIENCE_MS,
  archiveRateLasting,
  buttonByText,
  click,
  clickOnScreen,
  customLimitField,
  demoSeed,
  friendRequestToDemo,
  findCss,
  gameCard,
  launchClientOn,
  openSettings,
  openStoreGame,
  pageEvents,
  processInside,
  pushUntilOnDesktop,
  recordPageEvents,
  screenshot,
  setCustomLimit,
  signInThroughDialog,
  startFakeStore,
  textOf,
  waitFor,
} from '../harness/index.js';

// A download lasts about ten seconds, time enough to pause it, wish another game and resume it.
const DOWNLOAD_SECONDS = 10;
const BOUGHT = { slug: 'ala-maizina', title: 'Ala Maizina' };
const WISHED = 'Nosy Drift';
const INSTALL_TIMEOUT_MS = 3 * PATIENCE_MS;

const heading = (driver) => textOf(driver, 'main h1');
const accountMenu = (driver) => textOf(driver, 'header [aria-haspopup=menu]');
const toastShown = async (driver, text) =>
  (await driver.findElements(By.xpath(`//div[@aria-live="polite"]//*[normalize-space(.)=${JSON.stringify(text)}]`))).length > 0;
const currentDownload = 'main section[aria-label="En cours"]';
const libraryCard = (title) => By.xpath(`//main//li[.//*[normalize-space(.)=${JSON.stringify(title)}]]`);
const money = (amount) => `${amount.toLocaleString('fr-FR').replace(/\s/g, '\u202f')} Ar`;

async function openTab(driver, tab, title = tab) {
  await click(driver, buttonByText(tab, '//header'), `the ${tab} tab`);
  await waitFor(async () => (await heading(driver)) === title, { what: `the ${tab} view` });
}

async function openDownloads(driver) {
  await click(driver, By.css('footer button'), 'the download bar');
  await waitFor(() => findCss(driver, currentDownload), { what: 'the current download' });
}

test('a player walks the whole road and finds their state again after a restart', async (t) => {
  const store = await startFakeStore(['--archive-rate', await archiveRateLasting(DOWNLOAD_SECONDS)]);
  t.after(store.stop);
  const home = await mkdtemp(path.join(os.tmpdir(), 'zumi-whole-road-'));
  t.after(() => rm(home, { recursive: true, force: true }));
  const seed = await demoSeed();
  const demo = seed.users.find((user) => user.username === seed.demo_username);
  const price = seed.games.find((game) => game.slug === BOUGHT.slug).price_mga;

  const first = await launchClientOn(store, { home });
  t.after(first.stop);
  const { driver, desktop } = first;
  await driver.manage().window().setRect({ width: 1440, height: 900 });

  // Home and catalogue, read from the store.
  await waitFor(() => driver.findElements(gameCard('Baolina Cup')).then((found) => found.length > 0), { what: 'the home rows' });
  await screenshot(driver, 'road-01-home');
  await openTab(driver, 'Catalogue');
  await screenshot(driver, 'road-02-catalogue');

  // Ctrl+K, a few letters, the arrow and Enter open the game's page.
  await click(driver, By.css('main h1'), 'the catalogue heading');
  await driver.actions().keyDown(Key.CONTROL).sendKeys('k').keyUp(Key.CONTROL).perform();
  const box = await waitFor(
    async () => {
      const focused = await driver.switchTo().activeElement();
      return (await focused.getAttribute('role')) === 'combobox' && focused;
    },
    { what: 'Ctrl+K to focus the search box' },
  );
  await box.sendKeys('maizina');
  await waitFor(
    () => driver.executeScript("return [...document.querySelectorAll('[role=option]')].some((row) => row.textContent.startsWith(arguments[0]))", BOUGHT.title),
    { what: 'the search results' },
  );
  await screenshot(driver, 'road-03-search');
  await box.sendKeys(Key.ARROW_DOWN, Key.ENTER);
  await waitFor(async () => (await heading(driver)) === BOUGHT.title, { what: 'the game page' });
  await screenshot(driver, 'road-04-game');

  // The sign-in dialog; the account menu shows the balance.
  await signInThroughDialog(driver, DEMO_EMAIL, DEMO_PASSWORD);
  await waitFor(async () => (await accountMenu(driver))?.endsWith(money(demo.balance_mga)), { what: 'the balance' });

  // A download limit set in the settings.
  const { limit } = await openSettings(driver);
  await setCustomLimit(driver, limit, '2,5');
  await waitFor(
    async () => (await readFile(path.join(home, '.config/mg.zumistore.client/download-limit.json'), 'utf8').catch(() => '')) === '2500000',
    { what: 'the stored limit' },
  );
  await screenshot(driver, 'road-05-settings');

  // Bought against the balance: the download starts at once.
  await openStoreGame(driver, BOUGHT.title);
  await click(driver, By.xpath('//main//button[starts-with(normalize-space(.), "Acheter")]'), 'the buy button');
  await waitFor(async () => (await accountMenu(driver))?.endsWith(money(demo.balance_mga - price)), { what: 'the balance less the price' });
  await waitFor(async () => (await textOf(driver, 'footer button'))?.includes(BOUGHT.title), { what: 'the download bar' });

  // Paused in the downloads view, while the player wishes another game.
  await openDownloads(driver);
  await click(driver, buttonByText('Pause', '//main//section[@aria-label="En cours"]'), 'the pause button');
  const resume = buttonByText('Reprendre', '//main');
  await waitFor(() => driver.findElements(resume).then((found) => found.length > 0), { what: 'the paused download' });
  await screenshot(driver, 'road-06-paused');

  await openStoreGame(driver, WISHED);
  await click(driver, By.css('main button[aria-label="Ajouter à ma liste"]'), 'the wish button');
  await waitFor(() => toastShown(driver, 'Ajouté à ta liste de souhaits.'), { what: 'the wish toast' });
  await openTab(driver, 'Liste de souhaits');
  await waitFor(() => driver.findElements(By.xpath(`//main//*[normalize-space(.)=${JSON.stringify(WISHED)}]`)).then((found) => found.length > 0), {
    what: `${WISHED} on the wishlist`,
  });

  // Resumed, downloaded and installed.
  await openDownloads(driver);
  await click(driver, resume, 'the resume button');
  await waitFor(() => toastShown(driver, `${BOUGHT.title} est installé, prêt à jouer.`), {
    timeoutMs: INSTALL_TIMEOUT_MS,
    what: 'the game installed',
  });
  assert.equal(await textOf(driver, 'footer'), 'Aucun téléchargement en cours.');

  // Played from the library; its time shows once the game has ended.
  await openTab(driver, 'Bibliothèque');
  assert.equal(await recordPageEvents(driver, 'game-exited'), true);
  const card = await driver.findElement(libraryCard(BOUGHT.title));
  await click(driver, await card.findElement(By.xpath(`.//button[normalize-space(.)="Jouer"]`)), 'the play button');
  const gamePid = await waitFor(() => processInside(home), { what: 'the game to start' });
  process.kill(gamePid, 'SIGTERM');
  await waitFor(async () => (await pageEvents(driver, 'game-exited')).some((exit) => exit.slug === BOUGHT.slug), {
    what: 'the end of the game on the page',
  });
  const cardLine = () =>
    driver.findElement(libraryCard(BOUGHT.title)).then((fresh) => fresh.findElement(By.css('p.text-muted')).getAttribute('textContent'));
  await waitFor(async () => /^0 min de jeu · \d+ Mo$/.test(await cardLine()), { what: 'the play time on the card' }).catch(async (error) => {
    throw new Error(`${error.message}; the card reads ${JSON.stringify(await cardLine().catch(String))}`);
  });
  await screenshot(driver, 'road-07-library');

  // In the background, a friend request reaches the desktop; back in front, the bell counts it.
  const bell = await driver.findElement(By.css('header button[aria-label="Notifications"]'));
  const unreadBefore = Number(await bell.getText()) || 0;
  await clickOnScreen(driver, await driver.findElement(By.css('button[aria-label="Réduire"]')));
  await waitFor(async () => (await driver.executeScript('return document.visibilityState')) === 'hidden', { what: 'the window minimised' });
  const kanto = seed.users.find((user) => user.username === 'kanto');
  const { shown, pushed } = await pushUntilOnDesktop(store.url, desktop, friendRequestToDemo(seed, kanto));
  assert.equal(shown.summary, `${kanto.display_name} veut être ton ami`);
  await desktop.click('Ouvrir Zumi Store');
  await waitFor(async () => Number(await bell.getText()) === unreadBefore + pushed, { what: 'the unread count on the bell' });
  await bell.click();
  const list = await waitFor(() => findCss(driver, '[role=dialog][aria-label="Notifications"]'), { what: "the bell's list" });
  await waitFor(() => list.findElements(By.xpath(`.//button[contains(., ${JSON.stringify(shown.summary)})]`)).then((found) => found.length > 0), {
    what: 'the friend request in the list',
  });
  await screenshot(driver, 'road-08-bell');
  await bell.click();

  // Signed out: the title bar offers to sign in again.
  await click(driver, By.css('header [aria-haspopup=menu]'), 'the account menu');
  await click(driver, By.xpath('//*[@role="menuitem"][normalize-space(.)="Se déconnecter"]'), 'the sign-out item');
  await waitFor(() => toastShown(driver, 'Tu es déconnecté.'), { what: 'the signed-out toast' });
  await first.stop();

  // Restarted in the same home folder.
  const second = await launchClientOn(store, { home });
  t.after(second.stop);
  const again = second.driver;
  await again.manage().window().setRect({ width: 1440, height: 900 });
  await waitFor(() => again.findElements(buttonByText('Se connecter', '//header')).then((found) => found.length > 0), { what: 'the signed-out title bar' });

  // The recent search, from the page's local storage.
  await click(again, By.css('[role=combobox]'), 'the search box');
  await waitFor(
    () => again.executeScript("return [...document.querySelectorAll('[role=listbox] [role=option]')].map((row) => row.textContent.trim())"),
    { what: 'the recent searches' },
  ).then((rows) => assert.deepEqual(rows, ['maizina']));
  await again.findElement(By.css('[role=combobox]')).sendKeys(Key.ESCAPE);

  // The download limit, from the settings files.
  const settings = await openSettings(again);
  assert.equal(await settings.limit.getAttribute('value'), 'custom');
  assert.equal(await (await customLimitField(again)).getAttribute('value'), '2,5');

  // The installed game, from the installation folder.
  await openTab(again, 'Bibliothèque');
  const kept = await waitFor(() => again.findElements(libraryCard(BOUGHT.title)).then((found) => found[0]), { what: 'the installed game' });
  assert.ok(await kept.findElements(By.xpath('.//button[normalize-space(.)="Jouer"]')).then((found) => found.length === 1));
  await screenshot(again, 'road-09-after-restart');
});
