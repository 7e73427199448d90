// A game's life from the page, by clicks, against the local fake store: a new player asks for a
// free game, signs up in the dialog that opens, watches the download finish, plays the game and
// finds the session counted in the library once the game has ended.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import {
  archiveRateLasting,
  buttonByText as byText,
  click,
  gameCard as card,
  launchClientOn,
  openStoreGame,
  pageEvents,
  processInside,
  recordPageEvents,
  screenshot,
  signUpThroughDialog,
  startFakeStore,
  textOf as text,
  waitFor,
} from '../harness/index.js';

// A download lasts about ten seconds, long enough to see it in the downloads view.
const DOWNLOAD_SECONDS = 10;

test('a new player gets a free game, downloads it, plays it and sees the session counted', async (t) => {
  const store = await startFakeStore(['--archive-rate', await archiveRateLasting(DOWNLOAD_SECONDS)]);
  t.after(store.stop);
  const app = await launchClientOn(store);
  t.after(app.stop);
  const { driver } = app;
  await driver.manage().window().setRect({ width: 1440, height: 900 });

  // Home shows its rows; the game's page is opened once the store's catalogue is shown.
  await waitFor(() => driver.findElements(card('Baolina Cup')).then((found) => found.length > 0), { what: 'the home rows' });
  await screenshot(driver, 'home');

  await openStoreGame(driver, 'Baolina Cup');
  await screenshot(driver, 'game');

  // Nobody is signed in: asking for the game opens the sign-in dialog, and signing up gets it.
  await click(driver, byText('Obtenir gratuitement', '//main'), 'the get button');
  await signUpThroughDialog(driver);

  // The download runs: the download bar follows it and opens the downloads view.
  await waitFor(async () => /Baolina Cup/.test((await text(driver, 'footer button')) ?? ''), { what: 'the download bar' });
  await click(driver, By.css('footer button'), 'the download bar');
  await waitFor(async () => (await text(driver, 'main section[aria-label="En cours"] button')) === 'Baolina Cup', {
    what: 'the current download in the downloads view',
  });
  await screenshot(driver, 'downloads');
  await waitFor(async () => (await text(driver, 'footer')) === 'Aucun téléchargement en cours.', {
    what: 'the download to finish',
  });

  // Installed: the library offers to play it.
  await click(driver, byText('Bibliothèque', '//header'), 'the library tab');
  await waitFor(async () => (await text(driver, 'main h1 + p')) === '1 jeux · 1 installés', { what: 'the library' });
  assert.equal(await recordPageEvents(driver, 'game-exited'), true);
  await click(driver, byText('Jouer', '//main'), 'the play button');
  const gamePid = await waitFor(() => processInside(app.home), { what: 'the game to start' });
  await waitFor(async () => /^Dernière partie : Aujourd'hui · /.test((await text(driver, 'main section p:last-of-type')) ?? ''), {
    what: 'the resume card',
  });

  // The player quits the game: the client counts the session and the page shows its play time.
  process.kill(gamePid, 'SIGTERM');
  const [exited] = await waitFor(async () => {
    const heard = await pageEvents(driver, 'game-exited');
    return heard.length > 0 && heard;
  }, {
    what: 'the end of the game on the page',
  });
  assert.deepEqual(exited, { slug: 'baolina-cup', minutes: 0 });
  const line = await waitFor(() => text(driver, 'main section p:last-of-type'), { what: 'the play time' });
  assert.equal(line, "Dernière partie : Aujourd'hui · 0 min de jeu");
  const cardLine = await text(driver, 'main li p.text-muted');
  assert.match(cardLine, /^0 min de jeu · \d+ Mo$/);
});
