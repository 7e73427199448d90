// Steps on the client's page as a user takes them: finding buttons by their text, clicking once
// the page takes clicks, reading texts, signing in through the dialog, opening the settings, and
// keeping pictures of the window.
import { readdir, readlink, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { By } from 'selenium-webdriver';

import { motionsEnded } from '../../../pc/client/ui/tests/support/motion.js';
import { waitFor } from './wait.js';

// A button whose whole text is `text`, under the XPath `scope` ('//main', '//header', ...).
export const buttonByText = (text, scope = '') =>
  By.xpath(`${scope}//button[normalize-space(.)=${JSON.stringify(text)}]`);

// A game card of the main area, found by the game's title.
export const gameCard = (title) => By.xpath(`//main//button[span[normalize-space(.)=${JSON.stringify(title)}]]`);

// The text of the first element matching `selector`, or null.
export const textOf = (driver, selector) =>
  driver.executeScript('return document.querySelector(arguments[0])?.textContent ?? null', selector);

// The first element matching the CSS `selector`, or null.
export const findCss = (driver, selector) => driver.findElement(By.css(selector)).catch(() => null);

// Resolves once the motions that move, size or fade `element` (the whole page by default) have
// ended: a box read or a click aimed during an entrance or a fade lands where the element no
// longer is.
export async function afterMotion(driver, element = null) {
  const outcome = await driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     (${motionsEnded})(arguments[0] ?? document.documentElement).then(() => done(null), (error) => done(String(error)));`,
    element,
  );
  if (outcome !== null) throw new Error(`waiting for the page's motions: ${outcome}`);
}

// Clicks the element `locator` finds (or the element itself) once it stands still and takes
// clicks: a menu may still open, a view's cross-fade may still cover the page.
export function click(driver, target, what = 'a clickable element') {
  const find = () => (target instanceof By ? driver.findElement(target) : target);
  return waitFor(
    () =>
      Promise.resolve(find())
        .then(async (element) => {
          await afterMotion(driver, element);
          await element.click();
        })
        .then(() => true, () => false),
    { what },
  );
}

// Sizes the window to `width` × `height` px and waits until the page has that width.
export async function sizeWindow(driver, width, height = 900) {
  await driver.manage().window().setRect({ width, height });
  await waitFor(async () => (await driver.executeScript('return innerWidth')) === width, { what: `a ${width} px window` });
}

// Opens the page of the store's game `title` from the catalogue view. Until the store answers,
// the page shows its demonstration list, whose games share the store's titles but not their ids:
// a game asked for from it is unknown to the store. Only that list has "Fanorona Arena".
export async function openStoreGame(driver, title) {
  await click(driver, buttonByText('Catalogue', '//header'), 'the catalogue tab');
  await waitFor(
    async () =>
      (await driver.findElements(gameCard(title))).length > 0 &&
      (await driver.findElements(gameCard('Fanorona Arena'))).length === 0,
    { what: "the store's catalogue" },
  );
  await click(driver, gameCard(title), `the card of ${title}`);
  await waitFor(async () => (await textOf(driver, 'main h1')) === title, { what: `the page of ${title}` });
}

// Opens the dialog from the title bar's sign-in button and signs in with `email` and `password`.
export async function signInThroughDialog(driver, email, password) {
  await click(driver, buttonByText('Se connecter', '//header'), 'the sign-in button');
  const dialog = await waitFor(() => findCss(driver, '[role=dialog]'), { what: 'the sign-in dialog' });
  await dialog.findElement(By.css('input[name=email]')).sendKeys(email);
  await dialog.findElement(By.css('input[name=password]')).sendKeys(password);
  await dialog.findElement(By.css('button[type=submit]')).click();
}

// In the sign-in dialog, open: switches it to a new account and creates one for a new player,
// under an e-mail address no other test uses.
export async function signUpThroughDialog(driver) {
  await click(driver, buttonByText('Pas encore de compte ? Créer un compte'), 'the register link');
  const dialog = await driver.findElement(By.css('[role=dialog]'));
  await dialog.findElement(By.css('input[name=name]')).sendKeys('Hery');
  await dialog.findElement(By.css('input[name=email]')).sendKeys(`hery.${Date.now()}@zumi.test`);
  await dialog.findElement(By.css('input[name=password]')).sendKeys('Litchi-2026');
  await dialog.findElement(buttonByText('Créer mon compte')).click();
}

// Opens the settings view from the title bar and waits for its native reads; gives the download
// limit's list and the close-to-tray switch.
export async function openSettings(driver) {
  await click(driver, By.css('button[title="Paramètres"]'), 'the settings button');
  await waitFor(async () => (await driver.findElement(By.id('download-limit'))).isEnabled(), {
    what: 'the download limit read',
  });
  const tray = await driver.findElement(
    By.xpath('//button[@role="switch"][ancestor::label[contains(., "zone de notification")]]'),
  );
  await waitFor(() => tray.isEnabled(), { what: 'the close-to-tray read' });
  return { limit: await driver.findElement(By.id('download-limit')), tray };
}

// The field of a custom download limit, in Mo/s.
export const customLimitField = (driver) =>
  driver.findElement(By.css('input[aria-label="Limite personnalisée en Mo/s"]'));

// Chooses a custom download limit of `megabytesPerSecond` (typed as the user would, "2,5") in
// the open settings view.
export async function setCustomLimit(driver, limit, megabytesPerSecond) {
  await click(driver, await limit.findElement(By.css('option[value="custom"]')), 'the custom limit');
  const field = await customLimitField(driver);
  await field.clear();
  await field.sendKeys(megabytesPerSecond);
  await driver.findElement(By.xpath('//button[.="Appliquer"]')).click();
}

// Waits for the pictures in view to be drawn and the entrance animations (not the endless ones)
// to end, then keeps a picture of the window as `<name>.png` in the folder ZUMI_SCREENSHOT_DIR
// names; does nothing without it. (Polled rather than awaited in the page: a screenshot taken
// after a waiting script of the page was seen never to answer after a restart of the client.)
export async function screenshot(driver, name) {
  const folder = process.env.ZUMI_SCREENSHOT_DIR;
  if (!folder) return;
  await waitFor(
    () =>
      driver.executeScript(`
        const inView = [...document.images].filter((img) => {
          const box = img.getBoundingClientRect();
          return box.width > 0 && box.bottom > 0 && box.top < innerHeight && box.right > 0 && box.left < innerWidth;
        });
        const entrances = document.getAnimations().filter((animation) =>
          animation.animationName !== undefined && animation.effect?.getTiming().iterations !== Infinity);
        const settled = entrances.every((animation) => animation.playState === 'finished');
        return settled && inView.every((img) => img.complete && img.naturalWidth > 0);`),
    { what: `the pictures of ${name}` },
  );
  await writeFile(path.join(folder, `${name}.png`), await driver.takeScreenshot(), 'base64');
}

// The ids of the processes whose program lies inside `folder` (games the client started).
export async function processesInside(folder) {
  const found = [];
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const exe = await readlink(`/proc/${entry}/exe`).catch(() => '');
    if (exe.startsWith(folder + path.sep)) found.push(Number(entry));
  }
  return found;
}

// The id of a process whose program lies inside `folder` (a game the client started), or null.
export const processInside = async (folder) => (await processesInside(folder))[0] ?? null;
