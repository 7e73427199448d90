// Every move of the focus ends where it was sent, in the real client signed in with a download
// running and a query in the search box: Tab through every stop of the home view, the title bar
// and every other view and Shift+Tab back, each key moving the focus to another control and never
// to the page's body; and, with the search's list open, a press of the pointer on each other
// control of the title bar gives that control the focus (or the main area, for the view it opens)
// and shuts the list.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By, Key } from 'selenium-webdriver';

import { buttonByText, click, clickOnScreen, gameCard, launchDownloadingClient, textOf, waitFor } from '../harness/index.js';

// Long enough for both walks to run while the game downloads.
const DOWNLOAD_SECONDS = 300;
const QUERY = 'ba';
// More keys than any view has stops: a view with more is walked this far.
const MOST_STOPS = 150;

// The page's Tab stops that show, in document order: the first, the last and the focused one's place.
const STOPS = `
  const stops = [...document.querySelectorAll('a[href], button, input, select, textarea, [tabindex]')].filter(
    (element) => element.tabIndex >= 0 && !element.disabled && element.getClientRects().length > 0 &&
      !element.closest('[inert], [aria-hidden="true"], [hidden]'));
  return { count: stops.length, first: stops[0], last: stops.at(-1), at: stops.indexOf(document.activeElement) };`;

// After a key: whether the focus moved to another element, and where it is ("body" for nowhere).
const STEP = `
  const element = document.activeElement;
  const moved = element !== window.focusBefore;
  window.focusBefore = element;
  if (!element || element === document.body) return { moved, where: 'body' };
  if (element.tagName === 'MAIN') return { moved, where: 'main' };
  const name = (element.getAttribute('aria-label') ?? element.textContent).trim().replace(/\\s+/g, ' ').slice(0, 40);
  return { moved, where: name + ' <' + element.tagName.toLowerCase() + '>' };`;

const route = (driver) => textOf(driver, 'main h1');
const listShown = (driver) => driver.executeScript('return document.querySelector("header [role=listbox]") !== null');

async function chord(driver, modifier, key) {
  await driver.actions().keyDown(modifier).sendKeys(key).keyUp(modifier).perform();
}

/** Puts `QUERY` in the search box, which keeps the focus and shows its list. */
async function typeQuery(driver) {
  await chord(driver, Key.CONTROL, 'k');
  await driver.executeScript('document.querySelector("header [role=combobox]").select()');
  await driver.actions().sendKeys(QUERY).perform();
  await waitFor(() => listShown(driver), { what: 'the search list' });
}

test('every key and every press moves the focus where it was sent', async (t) => {
  const { driver } = await launchDownloadingClient(t, { downloadSeconds: DOWNLOAD_SECONDS, games: ['Baolina Cup'] });
  const seen = [];
  t.after(() => seen.forEach((line) => t.diagnostic(line)));

  // Tab, then Shift+Tab, through every stop of each view: the title bar, the view, the download bar.
  const views = [
    ['Accueil', [buttonByText('Accueil', '//header')]],
    ['Catalogue', [buttonByText('Catalogue', '//header')]],
    ['Bibliothèque', [buttonByText('Bibliothèque', '//header')]],
    ['Liste de souhaits', [buttonByText('Liste de souhaits', '//header')]],
    ['Téléchargements', [By.css('header button[aria-label="Téléchargements"]')]],
    ['Paramètres', [By.css('header button[aria-label="Paramètres"]')]],
    ['Baolina Cup', [buttonByText('Catalogue', '//header'), gameCard('Baolina Cup')]],
  ];
  for (const [view, steps] of views) {
    for (const step of steps) await click(driver, step, `the way to ${view}`);
    // The home view has no title of its own: its tab shows it.
    const shown = async () =>
      view === 'Accueil'
        ? driver.executeScript('return document.querySelector("header nav button[aria-current=page]")?.textContent.trim() === "Accueil"')
        : (await route(driver)) === view;
    await waitFor(shown, { what: `the view ${view}` });
    await typeQuery(driver);
    await driver.actions().sendKeys(Key.ESCAPE).perform();
    await driver.executeScript(`const stops = (() => {${STOPS}})(); stops.first.focus(); window.focusBefore = stops.first;`);
    for (const [key, end] of [
      [Key.TAB, 'last'],
      [Key.SHIFT, 'first'],
    ]) {
      let keys = 0;
      for (; keys < MOST_STOPS; keys++) {
        const stops = await driver.executeScript(STOPS);
        if ((await driver.executeScript(`return document.activeElement === (() => {${STOPS}})().${end}`)) || stops.count === 0) break;
        if (key === Key.SHIFT) await chord(driver, Key.SHIFT, Key.TAB);
        else await driver.actions().sendKeys(Key.TAB).perform();
        const step = await driver.executeScript(STEP);
        const what = `${view}: ${key === Key.SHIFT ? 'Shift+Tab' : 'Tab'} → ${step.where}`;
        assert.ok(step.moved && step.where !== 'body', what);
        if (step.where.includes('<input>') || keys === 0) seen.push(what);
      }
      seen.push(`${view}: ${keys} keys to the ${end} stop`);
    }
  }

  // With the search's list open, a press on each other control of the title bar.
  await click(driver, buttonByText('Accueil', '//header'), 'the home tab');
  // The title bar's Tab stops but the search's own and the window's buttons, as they stand.
  const CONTROLS = `
    const search = document.querySelector('header [role=combobox]').parentElement;
    return [...document.querySelectorAll('header button')].filter((button) =>
      !button.disabled && button.tabIndex >= 0 && !search.contains(button) && !button.matches('.window-button') &&
      !button.closest('[role=menu], [role=dialog]') && button.getClientRects().length > 0);`;
  const names = await driver.executeScript(`return (() => {${CONTROLS}})().map((button) => button.getAttribute('aria-label') ?? button.textContent.trim());`);
  assert.ok(names.length >= 8, `the title bar's controls: ${names.join(', ')}`);
  for (const name of names) {
    await typeQuery(driver);
    const before = await route(driver);
    const control = await driver.executeScript(
      `return (() => {${CONTROLS}})().find((button) => (button.getAttribute('aria-label') ?? button.textContent.trim()) === arguments[0]);`,
      name,
    );
    if (!control) continue;
    await clickOnScreen(driver, control);
    const outcome = await waitFor(
      async () => {
        const place = await driver.executeScript(
          `const [control] = arguments; const active = document.activeElement;
           const popup = document.querySelector('header [role=menu], header [role=dialog]');
           return active === control ? 'the control' : active?.tagName === 'MAIN' ? 'main'
             : popup?.contains(active) ? 'its panel' : null;`,
          control,
        );
        const shut = !(await listShown(driver));
        return place && shut ? place : null;
      },
      { what: `the focus on "${name}" and the list shut` },
    );
    seen.push(`press on "${name}" → ${outcome}${(await route(driver)) !== before ? ' (another view)' : ''}`);
    if (outcome === 'main') assert.notEqual(await route(driver), before, `"${name}" gave the main area the focus without opening a view`);
    await driver.actions().sendKeys(Key.ESCAPE).perform();
  }
});
