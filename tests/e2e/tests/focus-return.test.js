// A keyboard-only walk in the real client, reading the focused element after each key: the home
// carousel keeps the focused control and moves on once the focus leaves it, the sign-in dialog
// keeps the keyboard inside it and gives the focus back on closing, the bell's Escape returns it
// to the bell, and the settings' controls keep it through their saves.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import path from 'node:path';
import { promisify } from 'node:util';
import { test } from 'node:test';
import { By, Key } from 'selenium-webdriver';

import {
  DEMO_EMAIL,
  DEMO_PASSWORD,
  click,
  findCss,
  gameCard,
  launchClient,
  waitFor,
} from '../harness/index.js';

// The hero's time on one slide (8 s) and a margin.
const SLIDE_TIME_MS = 8000 + 2000;

// A short name of the focused element: "body" when the focus fell to the page.
const focused = (driver) =>
  driver.executeScript(`
    const element = document.activeElement;
    if (!element || element === document.body) return 'body';
    return element.getAttribute('aria-label') || element.getAttribute('name') || element.id ||
      element.textContent.trim().replace(/\\s+/g, ' ');`);
const focusedInside = (driver, css) =>
  driver.executeScript('return !!document.querySelector(arguments[0])?.contains(document.activeElement)', css);
const focusOn = (driver, css) => driver.executeScript('document.querySelector(arguments[0]).focus()', css);

async function press(driver, key, modifier) {
  let actions = driver.actions();
  if (modifier) actions = actions.keyDown(modifier);
  actions = actions.sendKeys(key);
  if (modifier) actions = actions.keyUp(modifier);
  await actions.perform();
}

/** Presses `key` once per expected name, giving the names of the elements focused after each. */
async function walk(driver, key, count, modifier) {
  const names = [];
  for (let step = 0; step < count; step += 1) {
    await press(driver, key, modifier);
    names.push(await focused(driver));
  }
  return names;
}

// Keeps a picture of the display as it stands, focus ring shown, in ZUMI_SCREENSHOT_DIR when set.
// Taken from the display rather than through WebDriver, whose screenshot was seen not to answer
// while the keyboard's focus stays in the paused carousel.
const grabDisplay = `
import sys, gi
gi.require_version('Gdk', '3.0')
from gi.repository import Gdk
root = Gdk.get_default_root_window()
Gdk.pixbuf_get_from_window(root, 0, 0, root.get_width(), root.get_height()).savev(sys.argv[1], 'png', [], [])`;
async function keepPicture(name) {
  const folder = process.env.ZUMI_SCREENSHOT_DIR;
  if (folder) await promisify(execFile)('/usr/bin/python3', ['-c', grabDisplay, path.join(folder, `${name}.png`)]);
}

const slideTitle = (driver) => driver.executeScript("return document.querySelector('main h2')?.textContent ?? null");
const pageTime = (driver) => driver.executeScript('return performance.now()');

test('a keyboard walk through the carousel, the sign-in dialog, the bell and the settings keeps the focus', async (t) => {
  const { driver } = await launchClient(t);

  // The pointer rests on the title bar, away from the carousel, which it would pause.
  const spacer = await waitFor(() => findCss(driver, 'header [data-zumi-drag-region]'), { what: 'the title bar' });
  await driver.actions().move({ origin: spacer }).perform();

  // From the window's last button, Tab enters the hero: its action, its wish button, "Détails".
  await waitFor(() => slideTitle(driver), { what: 'the carousel' });
  await waitFor(() => findCss(driver, 'header button[aria-label="Fermer"]'), { what: 'the window buttons' });
  await focusOn(driver, 'header button[aria-label="Fermer"]');
  const [, , details] = await walk(driver, Key.TAB, 3);
  assert.equal(details, 'Détails');
  const held = await slideTitle(driver);
  await driver.executeScript('window.focusedDetails = document.activeElement');
  const since = await pageTime(driver);
  await waitFor(async () => (await pageTime(driver)) > since + SLIDE_TIME_MS, { what: 'a slide time with the focus in the hero' });
  assert.equal(await slideTitle(driver), held);
  assert.equal(await driver.executeScript('return document.activeElement === window.focusedDetails && window.focusedDetails.isConnected'), true);
  await keepPicture('keyboard-hero-details');

  // Out of the hero, the slides move on; back in, Tab reaches the new slide's first button.
  assert.deepEqual((await walk(driver, Key.TAB, 3, Key.SHIFT)).at(-1), 'Fermer');
  await waitFor(async () => (await slideTitle(driver)) !== held, { what: 'the next slide once the focus left' });
  await press(driver, Key.TAB);
  assert.equal(await focusedInside(driver, 'main section'), true);

  // "Se connecter" opens the dialog. Closed by a press of the pointer on the dimmed backdrop
  // outside its card, or by "Fermer", it gives the focus back to "Se connecter", and Tab goes on
  // from there to the window's buttons.
  const dialog = '[role=dialog][aria-modal=true]';
  await driver.executeScript(
    'window.signIn = [...document.querySelectorAll("header button")].find((one) => one.textContent.trim() === "Se connecter")',
  );
  for (const close of ['a press on the backdrop', '"Fermer"']) {
    await driver.executeScript('window.signIn.focus()');
    await press(driver, Key.ENTER);
    await waitFor(async () => (await focused(driver)) === 'email', { what: 'the e-mail field focused in the dialog' });
    if (close === '"Fermer"') {
      await focusOn(driver, `${dialog} button[aria-label="Fermer"]`);
      await press(driver, Key.ENTER);
    } else {
      await driver.actions().move({ x: 8, y: 450 }).press().release().perform();
    }
    await waitFor(async () => (await findCss(driver, dialog)) === null, { what: `the dialog closed by ${close}` });
    assert.equal(await driver.executeScript('return document.activeElement === window.signIn'), true, `"Se connecter" after ${close}`);
    assert.deepEqual(await walk(driver, Key.TAB, 1), ['Réduire'], `Tab after ${close}`);
  }

  // A free game's "Obtenir gratuitement" opens the dialog while nobody is signed in.
  await click(driver, gameCard('Baolina Cup'), 'the free game');
  const get = await waitFor(() => driver.findElement(By.xpath('//main//button[normalize-space(.)="Obtenir gratuitement"]')).catch(() => null), {
    what: 'the get button',
  });
  await driver.executeScript('arguments[0].focus(); window.opener = arguments[0]', get);
  await press(driver, Key.ENTER);
  await waitFor(async () => (await focused(driver)) === 'email', { what: 'the e-mail field focused in the dialog' });

  // Tab goes round the dialog: after its last control comes its first, "Fermer"; Shift+Tab back.
  const round = await walk(driver, Key.TAB, 7);
  assert.deepEqual(round, [
    'password',
    'Mot de passe oublié ?',
    'Se connecter',
    'Pas encore de compte ? Créer un compte',
    'Fermer',
    'Continuer avec Google',
    'email',
  ]);
  await keepPicture('keyboard-dialog-email');
  assert.deepEqual(await walk(driver, Key.TAB, 3, Key.SHIFT), ['Continuer avec Google', 'Fermer', 'Pas encore de compte ? Créer un compte']);
  // Neither Ctrl+K nor Escape leads out of it.
  await press(driver, 'k', Key.CONTROL);
  await press(driver, Key.ESCAPE);
  assert.equal(await focusedInside(driver, dialog), true);
  assert.equal(await focused(driver), 'Pas encore de compte ? Créer un compte');

  // "Fermer" gives the focus back to "Obtenir gratuitement".
  assert.deepEqual(await walk(driver, Key.TAB, 1), ['Fermer']);
  await press(driver, Key.ENTER);
  await waitFor(async () => (await findCss(driver, dialog)) === null, { what: 'the dialog closed' });
  assert.equal(await driver.executeScript('return document.activeElement === window.opener'), true);

  // Signing in from it brings the focus back to the game's button.
  await press(driver, Key.ENTER);
  await waitFor(async () => (await focused(driver)) === 'email', { what: 'the dialog again' });
  await driver.actions().sendKeys(DEMO_EMAIL, Key.TAB, DEMO_PASSWORD, Key.ENTER).perform();
  await waitFor(async () => (await findCss(driver, dialog)) === null, { what: 'the signed-in dialog closed' });
  await waitFor(() => findCss(driver, 'header button[aria-label="Notifications"]'), { what: 'the bell' });
  assert.equal(await driver.executeScript('return document.activeElement === window.opener'), true);
  await keepPicture('keyboard-signed-in-game-button');

  // The bell's panel, entered by Tab, gives the focus back to the bell on Escape.
  await focusOn(driver, 'header button[aria-label="Notifications"]');
  await press(driver, Key.ENTER);
  const panel = '[role=dialog][aria-label="Notifications"]';
  await waitFor(() => driver.executeScript('return document.querySelector(arguments[0] + " .animate-pulse") === null && !!document.querySelector(arguments[0])', panel), {
    what: "the bell's list",
  });
  await press(driver, Key.TAB);
  assert.equal(await focusedInside(driver, panel), true);
  await press(driver, Key.ESCAPE);
  assert.equal(await findCss(driver, panel), null);
  assert.equal(await focused(driver), 'Notifications');
  await keepPicture('keyboard-bell-after-escape');

  // Settings: each Down arrow on the download limit saves a step, and the focus stays on it throughout.
  assert.deepEqual(await walk(driver, Key.TAB, 2, Key.SHIFT), ['Amis', 'Paramètres']);
  await press(driver, Key.ENTER);
  const limit = await waitFor(() => driver.findElement(By.id('download-limit')).catch(() => null), { what: 'the limit select' });
  await waitFor(() => limit.isEnabled(), { what: 'the limit read' });
  await focusOn(driver, '#download-limit');
  for (const value of ['1', '2']) {
    await press(driver, Key.ARROW_DOWN);
    await waitFor(async () => (await limit.getAttribute('value')) === value && (await limit.getAttribute('aria-busy')) === null, {
      what: `the limit ${value} saved`,
    });
    assert.equal(await focused(driver), 'download-limit', 'the focus stayed on the limit');
  }
  await keepPicture('keyboard-settings-limit');

  // The close-to-tray switch keeps the focus through each Space.
  const tray = '//button[@role="switch"][ancestor::label[contains(., "zone de notification")]]';
  const traySwitch = await driver.findElement(By.xpath(tray));
  await waitFor(() => traySwitch.isEnabled(), { what: 'the close-to-tray read' });
  await driver.executeScript('arguments[0].focus()', traySwitch);
  for (const checked of ['false', 'true']) {
    await press(driver, Key.SPACE);
    await waitFor(async () => (await traySwitch.getAttribute('aria-checked')) === checked && (await traySwitch.getAttribute('aria-busy')) === null, {
      what: `the switch ${checked}`,
    });
    assert.ok(await driver.executeScript('return document.activeElement === arguments[0]', traySwitch), 'the focus stayed on the switch');
  }
});
