// The keyboard alone through the client, signed in: Tab walks the title bar past the search box
// and its recent searches to the window buttons and on into the view; the account menu and a
// friend's menu open, move and shut with their keys, and the focus never falls to the page's body,
// not even when the row or the button that held it goes away.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By, Key } from 'selenium-webdriver';

import {
  DEMO_EMAIL,
  DEMO_PASSWORD,
  buttonByText,
  click,
  clickOnScreen,
  findCss,
  launchClient,
  pressKey,
  screenshot,
  signInThroughDialog,
  waitFor,
} from '../harness/index.js';

// What holds the focus: its accessible name, "compte" for the account button, "body" for none.
const focused = (driver) =>
  driver.executeScript(`
    const element = document.activeElement;
    if (!element || element === document.body) return 'body';
    if (element.matches('header [aria-haspopup="menu"]')) return 'compte';
    return element.getAttribute('aria-label') ?? element.textContent.trim();
  `);
const focusOn = (driver, css) => driver.executeScript('document.querySelector(arguments[0]).focus()', css);
// Whether the focused element draws its ring.
const ringShown = (driver) =>
  driver.executeScript(
    "const e = document.activeElement; return e.matches(':focus-visible') && getComputedStyle(e).outlineStyle !== 'none'",
  );
const isShown = (driver, css) => driver.executeScript('return document.querySelector(arguments[0]) !== null', css);

// Presses each key in turn and notes what holds the focus after it.
async function walk(driver, keys) {
  const seen = [];
  for (const key of keys) {
    await driver.actions().sendKeys(key).perform();
    seen.push(await focused(driver));
  }
  return seen;
}

test('the keyboard walks the title bar and the menus without losing the focus', async (t) => {
  const { driver } = await launchClient(t);

  await signInThroughDialog(driver, DEMO_EMAIL, DEMO_PASSWORD);
  await waitFor(() => findCss(driver, 'header button[aria-label="Notifications"]'), { what: 'the signed-in title bar' });

  // One search stored, then the catalogue's tab, which empties the box: the recent searches show
  // at every focus of the box.
  await driver.actions().keyDown(Key.CONTROL).sendKeys('k').keyUp(Key.CONTROL).perform();
  await waitFor(async () => (await focused(driver)) === 'Rechercher un jeu…', { what: 'Ctrl+K to focus the box' });
  await driver.actions().sendKeys('tsingy', Key.ENTER).perform();
  await waitFor(async () => (await driver.executeScript("return document.querySelector('main h1')?.textContent")) === 'Catalogue', {
    what: 'the catalogue of the search',
  });
  await click(driver, buttonByText('Catalogue', '//header'), 'the catalogue tab');
  await waitFor(async () => (await driver.executeScript("return document.querySelector('header [role=combobox]').value")) === '', {
    what: 'the box emptied',
  });

  await focusOn(driver, 'header nav button:last-of-type');
  assert.equal(await focused(driver), 'Liste de souhaits');
  assert.deepEqual(await walk(driver, [Key.TAB]), ['Rechercher un jeu…']);
  assert.ok(await isShown(driver, '[role=listbox][aria-label="Recherches récentes"]'), 'the recent searches');
  assert.deepEqual(await walk(driver, [Key.TAB]), ['Effacer']);
  assert.ok(await isShown(driver, '[role=listbox][aria-label="Recherches récentes"]'), 'the recent searches with the focus on "Effacer"');
  await screenshot(driver, 'focus-recent-searches-clear');
  assert.deepEqual(await walk(driver, Array(8).fill(Key.TAB)), [
    'Téléchargements',
    'Paramètres',
    'Amis',
    'Notifications',
    'compte',
    'Réduire',
    'Agrandir',
    'Fermer',
  ]);
  assert.equal(await isShown(driver, '[role=listbox]'), false, 'the recent searches shut behind the focus');
  await screenshot(driver, 'focus-window-close');
  await walk(driver, [Key.TAB]);
  assert.ok(await driver.executeScript('return document.querySelector("main").contains(document.activeElement)'), 'Tab goes on into the view');

  // The account menu; the demo account's address is not confirmed, so the resend link comes first,
  // and the menu opens past it, on "Bibliothèque".
  const resend = 'Renvoyer le lien de confirmation';
  // Opened by the pointer, then walked with the display's real keys: each item the keys reach
  // shows its ring, the start item of the menu opened again by Enter too.
  const account = 'header [aria-haspopup="menu"]';
  await clickOnScreen(driver, await driver.findElement(By.css(account)));
  await waitFor(() => findCss(driver, '[role=menu]'), { what: 'the account menu opened by the pointer' });
  for (const [key, place] of [['Down', 'Bibliothèque'], ['Escape', 'compte'], ['Return', 'Bibliothèque']]) {
    await pressKey(key);
    await waitFor(async () => (await focused(driver)) === place, { what: `${key}: the focus on ${place}` });
    assert.ok(await ringShown(driver), `${key}: ${place} shows its ring`);
  }
  assert.deepEqual(await walk(driver, [Key.END]), ['Se déconnecter']);
  assert.ok(await ringShown(driver), 'an item the arrows reach shows its ring');
  await screenshot(driver, 'focus-account-menu');
  assert.deepEqual(await walk(driver, [Key.HOME, Key.ESCAPE, Key.ARROW_DOWN, Key.ARROW_UP]), [
    resend,
    'compte',
    'Bibliothèque',
    resend,
  ]);
  assert.deepEqual(await walk(driver, [Key.TAB]), ['Réduire']);

  // A friend's menu, in the friends panel opened from the keyboard.
  await focusOn(driver, 'header button[aria-label="Amis"]');
  await walk(driver, [Key.ENTER]);
  const lina = 'aside button[aria-label="Plus d\'actions : Lina Rakoto"]';
  await waitFor(() => findCss(driver, lina), { what: "Lina's menu in the friends panel" });
  // Opened by the pointer; the confirmation step opens on "Retour", the choice that changes
  // nothing, with its ring after the display's real Enter.
  await clickOnScreen(driver, await driver.findElement(By.css(lina)));
  await waitFor(() => findCss(driver, 'aside [role=menu]'), { what: "Lina's menu opened by the pointer" });
  assert.deepEqual(await walk(driver, [Key.ARROW_DOWN, Key.ARROW_DOWN]), ['Voir le profil', 'Retirer de mes amis']);
  await pressKey('Return');
  await waitFor(async () => (await focused(driver)) === 'Retour', { what: 'the confirmation step' });
  assert.ok(await ringShown(driver), '"Retour" shows its ring');
  await screenshot(driver, 'focus-friend-menu-confirm');
  assert.deepEqual(await walk(driver, [Key.ARROW_DOWN, Key.ARROW_DOWN, Key.ENTER, Key.ESCAPE]), [
    'Confirmer',
    'Retour',
    'Voir le profil',
    "Plus d'actions : Lina Rakoto",
  ]);
  assert.deepEqual(await walk(driver, [Key.ENTER, Key.ARROW_DOWN, Key.ENTER, Key.HOME]), [
    'Voir le profil',
    'Retirer de mes amis',
    'Retour',
    'Confirmer',
  ]);
  // "Confirmer" gives the focus back to Lina's menu button; her row goes with the reload, and the
  // focus passes to the control that takes its place.
  await walk(driver, [Key.ENTER]);
  await waitFor(async () => !(await isShown(driver, lina)), { what: "Lina's row gone" });
  await waitFor(
    () => driver.executeScript('return document.querySelector("aside").contains(document.activeElement)'),
    { what: 'the focus on the next control of the panel' },
  );
  await screenshot(driver, 'focus-after-removal');

  // "Bibliothèque" from the account menu shows the library with the focus back on the menu's button.
  await focusOn(driver, 'header [aria-haspopup="menu"]');
  assert.deepEqual(await walk(driver, [Key.ARROW_DOWN, Key.ENTER]), ['Bibliothèque', 'compte']);
  await waitFor(async () => (await driver.executeScript("return document.querySelector('main h1')?.textContent")) === 'Bibliothèque', {
    what: 'the library view',
  });

  // Signing out from the menu: the sign-in button takes the account button's place and the focus.
  await focusOn(driver, 'header [aria-haspopup="menu"]');
  assert.deepEqual(await walk(driver, [Key.ENTER, Key.END]), ['Bibliothèque', 'Se déconnecter']);
  await walk(driver, [Key.ENTER]);
  await waitFor(async () => (await focused(driver)) === 'Se connecter', { what: 'the focus on the sign-in button' });
});
