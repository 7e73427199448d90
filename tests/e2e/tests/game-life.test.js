// A game's life from the page, by clicks, against the local fake store: a new player asks for a
// free game, signs up in the dialog that opens, watches the download finish, plays the game and
// finds the session counted in the library once the game has ended.
import assert from 'node:assert/strict';
import { readdir, readlink, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import { launchClientOn, pageEvents, recordPageEvents, startFakeStore, waitFor } from '../harness/index.js';

// The archives are about 90 kB: at this rate a download lasts about ten seconds, long enough to
// see it in the downloads view.
const ARCHIVE_RATE = '8000';
// Set to a folder to keep the pictures of the home view, a game page and the downloads view.
const SCREENSHOT_DIR = process.env.ZUMI_SCREENSHOT_DIR;

const byText = (text, scope = '') => By.xpath(`${scope}//button[normalize-space(.)=${JSON.stringify(text)}]`);
const card = (title) => By.xpath(`//main//button[span[normalize-space(.)=${JSON.stringify(title)}]]`);
const text = (driver, selector) =>
  driver.executeScript('return document.querySelector(arguments[0])?.textContent ?? null', selector);

// Clicks once the element takes clicks (a view transition may still cover the page).
async function click(driver, locator, what) {
  await waitFor(() => driver.findElement(locator).then((element) => element.click()).then(() => true, () => false), { what });
}

// Waits for the pictures in view to be drawn and the entrance animations (not the progress
// transitions) to end, then keeps a picture of the window.
async function screenshot(driver, name) {
  if (!SCREENSHOT_DIR) return;
  await waitFor(
    () =>
      driver.executeScript(`
        const inView = [...document.images].filter((img) => {
          const box = img.getBoundingClientRect();
          return box.width > 0 && box.bottom > 0 && box.top < innerHeight && box.right > 0 && box.left < innerWidth;
        });
        const entrances = document.getAnimations().filter((animation) =>
          animation.animationName !== undefined && animation.animationName !== 'hero-progress' &&
          animation.effect?.getTiming().iterations !== Infinity);
        const settled = entrances.every((animation) => animation.playState === 'finished');
        return settled && inView.every((img) => img.complete && img.naturalWidth > 0);`),
    { what: `the pictures of ${name}` },
  );
  await writeFile(path.join(SCREENSHOT_DIR, `${name}.png`), await driver.takeScreenshot(), 'base64');
}

// The process whose program lies inside `folder`: the game the client started.
async function processInside(folder) {
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const exe = await readlink(`/proc/${entry}/exe`).catch(() => '');
    if (exe.startsWith(folder + path.sep)) return Number(entry);
  }
  return null;
}

test('a new player gets a free game, downloads it, plays it and sees the session counted', async (t) => {
  const store = await startFakeStore(['--archive-rate', ARCHIVE_RATE]);
  t.after(store.stop);
  const app = await launchClientOn(store);
  t.after(app.stop);
  const { driver } = app;
  await driver.manage().window().setRect({ width: 1440, height: 900 });

  // The server's catalogue replaces the demonstration list.
  await waitFor(() => driver.findElements(card('Baolina Cup')).then((found) => found.length > 0), { what: 'the home rows' });
  await screenshot(driver, 'home');

  await click(driver, byText('Catalogue', '//header'), 'the catalogue tab');
  await waitFor(async () => (await text(driver, 'main h1')) === 'Catalogue', { what: 'the catalogue' });
  await click(driver, card('Baolina Cup'), 'the game card');
  await waitFor(async () => (await text(driver, 'main h1')) === 'Baolina Cup', { what: 'the game page' });
  await screenshot(driver, 'game');

  // Nobody is signed in: asking for the game opens the sign-in dialog, and signing up gets it.
  await click(driver, byText('Obtenir gratuitement', '//main'), 'the get button');
  await click(driver, byText('Pas encore de compte ? Créer un compte'), 'the register link');
  const dialog = await driver.findElement(By.css('[role=dialog]'));
  await dialog.findElement(By.css('input[name=name]')).sendKeys('Hery');
  await dialog.findElement(By.css('input[name=email]')).sendKeys(`hery.${Date.now()}@zumi.test`);
  await dialog.findElement(By.css('input[name=password]')).sendKeys('Litchi-2026');
  await dialog.findElement(byText('Créer mon compte')).click();

  // The download runs: the download bar follows it and opens the downloads view.
  await waitFor(async () => /Baolina Cup/.test((await text(driver, 'footer button')) ?? ''), { what: 'the download bar' });
  await click(driver, By.css('footer button'), 'the download bar');
  await waitFor(async () => (await text(driver, 'main section[aria-label="En cours"] button')) === 'Baolina Cup', {
    what: 'the current download in the downloads view',
  });
  await screenshot(driver, 'downloads');
  await waitFor(async () => (await text(driver, 'footer')) === 'Aucun téléchargement en cours.', {
    timeoutMs: 30_000,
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
