// The keyboard alone through the changes that take the focused control away, in the real client,
// signed in (the account's button taking the focus from "Se connecter") with a download running:
// the friends panel's buttons and its closing, the search's Enter and a press on a result, the
// bell's panel, a row's pager through a resize, Escape away from an open panel, Tab through every
// view and the downloads view's buttons. After each key the test reads where the focus went: it
// stays with the row or the download it was on, else goes to the row or list now at its place,
// ring shown, never to another row's control; it falls to the page's body only on the search
// box's Escape. The whole walk is printed as the test's diagnostics.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By, Key } from 'selenium-webdriver';

import { buttonByText, click, gameCard, launchDownloadingClient, screenshot, textOf, waitFor } from '../harness/index.js';

// Long enough for the whole walk to run while both games download.
const DOWNLOAD_SECONDS = 240;

// Where the focus is: "body", "main" for the main area, else the control's name and its part of
// the frame, marked when it draws no focus ring (no outline, or not in the focus-visible state).
const FOCUSED = `
  const element = document.activeElement;
  if (!element || element === document.body) return 'body';
  const ring = element.matches(':focus-visible') && getComputedStyle(element).outlineStyle !== 'none' ? '' : ' [no ring]';
  if (element.tagName === 'MAIN') return 'main' + ring;
  const part = ['[role=dialog]', 'aside', 'main', 'footer', 'header'].find((where) => element.closest(where))?.replace('[role=dialog]', 'panel');
  const labelledBy = element.getAttribute('aria-labelledby');
  const label = element.getAttribute('aria-label') ?? element.labels?.[0]?.textContent ??
    (labelledBy && document.getElementById(labelledBy)?.textContent) ?? element.textContent;
  const name = label.trim().replace(/\\s+/g, ' ').slice(0, 48);
  return name + ' (' + part + ')' + ring;`;

// The test puts the focus on a control as Tab would, its ring shown.
const focusOn = (driver, css) => driver.executeScript('document.querySelector(arguments[0]).focus({ focusVisible: true })', css);
const isShown = (driver, css) => driver.executeScript('return document.querySelector(arguments[0]) !== null', css);
const route = (driver) => textOf(driver, 'main h1');
// Whether `element` left the page (WebDriver no longer finds a removed element at all).
const gone = (driver, element) => driver.executeScript('return !arguments[0].isConnected', element).catch(() => true);

test('the focus goes to the nearest control, or the main area, through every change of the keyboard walk', async (t) => {
  // Signed in, the two games of the demo library downloading, one after the other.
  const { driver, store } = await launchDownloadingClient(t, { downloadSeconds: DOWNLOAD_SECONDS, games: ['Baolina Cup', 'Lemur Quest'] });

  const walk = [];
  const focused = () => driver.executeScript(FOCUSED);
  // Notes where the focus went after `what`.
  async function note(what) {
    const where = await focused();
    walk.push(`${what} → ${where}`);
    return where;
  }
  // Presses `keys`, waits for `until` when given, and notes where the focus went.
  async function press(what, keys, until) {
    await driver.actions().sendKeys(...keys).perform();
    if (until) await waitFor(until, { what });
    return note(what);
  }
  // Presses `key` with `modifier` held, and notes where the focus went.
  async function chord(what, modifier, key) {
    await driver.actions().keyDown(modifier).sendKeys(key).keyUp(modifier).perform();
    return note(what);
  }
  t.after(() => walk.forEach((line) => t.diagnostic(line)));

  // Two more players ask the demo account to be friends, for requests to refuse.
  for (const name of ['Voara', 'Tiana']) {
    const asking = await fetch(`${store.url}/api/v1/auth/register`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ email: `${name.toLowerCase()}@zumi.test`, password: 'Mandresy-2026', display_name: name }),
    }).then((response) => response.json());
    await fetch(`${store.url}/api/v1/me/friends`, {
      method: 'POST',
      headers: { 'content-type': 'application/json', authorization: `Bearer ${asking.token}` },
      body: JSON.stringify({ username: 'ravo' }),
    });
  }

  // The friends panel, opened from the keyboard: each answered row goes or moves. Accepted,
  // refused, asked or cancelled, the row leaves its list and the row or list now at its place
  // takes the focus: it never follows the person into another list. The ring shows each time, and
  // the focus is never on a control of another person's row. "Fermer le panneau Amis" gives it
  // back to "Amis".
  await focusOn(driver, 'header button[aria-label="Amis"]');
  await press('Enter on "Amis"', [Key.ENTER], () => isShown(driver, 'aside'));
  await waitFor(() => isShown(driver, 'aside [data-username="tiana"]'), { what: "Tiana's request" });
  // Kanto's request, the two others, the request sent to Nomena, then the first suggestion.
  for (const [name, section] of [
    ['Accepter', 'Demandes reçues'],
    ['Refuser', 'Demandes reçues'],
    ['Refuser', 'Demandes reçues'],
    ['Annuler la demande', 'Demandes envoyées'],
    ['Ajouter', 'Suggestions'],
  ]) {
    const control = await waitFor(
      () => driver.findElement(By.css(`aside section[aria-label="${section}"] button[aria-label="${name}"]`)).catch(() => null),
      { what: `"${name}" in "${section}"` },
    );
    const person = await driver.executeScript("return arguments[0].closest('[data-username]').getAttribute('data-username')", control);
    await driver.executeScript('arguments[0].focus({ focusVisible: true })', control);
    await driver.actions().sendKeys(Key.ENTER).perform();
    await waitFor(() => gone(driver, control), { what: `"${name}" of ${person} gone` });
    // Where the focus is: the person whose row holds it, whether on the row itself, whether on a list.
    const place = () =>
      driver.executeScript(`
        const row = document.activeElement.closest('[data-username]');
        return { row: row?.getAttribute('data-username') ?? null, onRow: row === document.activeElement,
                 onList: document.activeElement.matches('section, aside'),
                 section: document.activeElement.closest('section')?.getAttribute('aria-label') ?? null };`);
    await waitFor(async () => ((here) => here.row !== null || here.onList)(await place()), { what: `the focus on a row or a list after "${name}"` });
    const where = await note(`Enter on "${name}" (${person})`);
    assert.match(where, /\(aside\)$/, `the focus in the panel, its ring shown, after "${name}"`);
    const { row, onRow, onList, section: list } = await place();
    assert.ok(row !== null || onList, `after "${name}" the focus is on a row or a list`);
    if (row !== null && !onRow) assert.equal(row, person, `after "${name}" the focus is on a control of ${person}'s own row`);
    assert.notEqual(row, person, `after "${name}" the focus stays in the list, not with ${person}`);
    if (await isShown(driver, `aside section[aria-label="${section}"]`)) assert.equal(list, section, `the focus stays in "${section}"`);
    await screenshot(driver, `focus-keeper-friends-${name.replace(/\s+/g, '-').toLowerCase()}-${person}`);
  }
  await focusOn(driver, 'aside button[aria-label="Fermer le panneau Amis"]');
  assert.equal(await press('Enter on "Fermer le panneau Amis"', [Key.ENTER], async () => !(await isShown(driver, 'aside#friends-panel'))), 'Amis (header)');

  // The search's Enter: a picked result opens its game, a query the catalogue; the main area
  // holds the focus, and Tab goes on into the new view.
  await chord('Ctrl+K', Key.CONTROL, 'k');
  assert.equal(
    await press('Enter on a picked result', ['tsingy', Key.ARROW_DOWN, Key.ENTER], async () => (await route(driver)) === 'Tsingy Rush'),
    'main',
  );
  assert.match(await press('Tab', [Key.TAB]), /\(main\)$/);
  await chord('Ctrl+K', Key.CONTROL, 'k');
  assert.equal(await press('Enter on a query', ['ba', Key.ENTER], async () => (await route(driver)) === 'Catalogue'), 'main');
  // A press of the pointer on a result opens its game as Enter does, the main area focused, with
  // no ring.
  await chord('Ctrl+K', Key.CONTROL, 'k');
  await driver.actions().sendKeys('tsingy').perform();
  const result = await waitFor(() => driver.findElement(By.css('header [role=option]')).catch(() => null), { what: 'a result' });
  await driver.actions().move({ origin: result }).press().release().perform();
  await waitFor(async () => (await route(driver)) === 'Tsingy Rush', { what: 'the page of the result pressed' });
  assert.equal(await note('a press on a result'), 'main [no ring]');

  // The bell's panel: "Tout marquer comme lu" goes with the last unread, the focus to the first
  // notification; a notification that opens its game's page shuts the panel, the focus back on
  // the bell.
  await focusOn(driver, 'header button[aria-label="Notifications"]');
  await press('Enter on the bell', [Key.ENTER], () => isShown(driver, '[role=dialog]'));
  await waitFor(() => isShown(driver, '[role=dialog] button[data-read]'), { what: 'the notifications' });
  assert.equal(await press('Tab', [Key.TAB]), 'Tout marquer comme lu (panel)');
  const afterMarkAll = await press('Enter on "Tout marquer comme lu"', [Key.ENTER], async () =>
    (await driver.findElements(buttonByText('Tout marquer comme lu'))).length === 0,
  );
  assert.match(afterMarkAll, /\(panel\)$/);
  await screenshot(driver, 'focus-keeper-bell');
  // The sale, after the three friend requests.
  let sale = await press('Tab', [Key.TAB]);
  for (let stop = 0; stop < 3 && sale.includes('veut être ton ami'); stop++) sale = await press('Tab', [Key.TAB]);
  assert.match(sale, /^Taxi-Brousse Madness est en promotion/);
  assert.equal(
    await press('Enter on a notification', [Key.ENTER], async () => (await route(driver)) === 'Taxi-Brousse Madness'),
    'Notifications (header)',
  );
  assert.equal(await isShown(driver, '[role=dialog]'), false);

  // Escape while the panel is open and the focus is elsewhere: Shift+Tab to the friends button,
  // then Ctrl+K to the search box, whose Escape lets the focus go.
  await press('Enter on the bell', [Key.ENTER], () => isShown(driver, '[role=dialog]'));
  assert.equal(await chord('Shift+Tab', Key.SHIFT, Key.TAB), 'Amis (header)');
  assert.equal(await press('Escape', [Key.ESCAPE], async () => !(await isShown(driver, '[role=dialog]'))), 'Amis (header)');
  await focusOn(driver, 'header button[aria-label="Notifications"]');
  await press('Enter on the bell', [Key.ENTER], () => isShown(driver, '[role=dialog]'));
  assert.equal(await chord('Ctrl+K', Key.CONTROL, 'k'), 'Rechercher un jeu… (header)');
  assert.equal(await press('Escape in the search box', [Key.ESCAPE], async () => !(await isShown(driver, '[role=dialog]'))), 'body');

  // A home row's pager: "Suivant" to the last page hands the focus to "Précédent"; a window wide
  // enough for the whole row disables "Précédent", and the focus goes to "Tout voir".
  await click(driver, buttonByText('Accueil', '//header'), 'the home tab');
  const row = "(//main//section[.//button[@aria-label='Suivant' and not(@disabled)]])[1]";
  const next = await waitFor(() => driver.findElement(By.xpath(`${row}//button[@aria-label='Suivant']`)).catch(() => null), {
    what: 'a row of two pages',
  });
  const previous = await driver.findElement(By.xpath(`${row}//button[@aria-label='Précédent']`));
  // Disabled, and the focus moved on from it (the engine's blur and the keeper come one after the other).
  const disabledAndLeft = (button) =>
    driver.executeScript('return arguments[0].disabled && document.activeElement !== arguments[0]', button);
  await driver.executeScript('arguments[0].scrollIntoView({ block: "center" }); arguments[0].focus({ focusVisible: true })', next);
  assert.equal(await press('Enter on "Suivant"', [Key.ENTER], () => disabledAndLeft(next)), 'Précédent (main)');
  await driver.manage().window().setRect({ width: 1700, height: 900 });
  await waitFor(() => disabledAndLeft(previous), { what: 'the row in one page' });
  const afterWidening = await note('the window widened to 1,700 px');
  assert.match(afterWidening, /\(main\)$/);
  assert.doesNotMatch(afterWidening, /^(Précédent|Suivant) /);
  await screenshot(driver, 'focus-keeper-pager-widened');

  // A catalogue card that Tab brings to the main area's bottom edge shows its outline whole,
  // above the download bar.
  await driver.manage().window().setRect({ width: 1440, height: 640 });
  await click(driver, buttonByText('Catalogue', '//header'), 'the catalogue tab');
  await waitFor(async () => (await route(driver)) === 'Catalogue', { what: 'the catalogue' });
  await waitFor(() => isShown(driver, 'main [role=listitem] button'), { what: 'the cards' });
  await driver.executeScript(`
    const main = document.querySelector('main');
    const edge = main.getBoundingClientRect().bottom;
    const card = [...main.querySelectorAll('[role=listitem] button')].find((one) => one.getBoundingClientRect().bottom > edge);
    main.scrollTop += card.getBoundingClientRect().top + 40 - edge;
    const stops = [...main.querySelectorAll('button, a[href], input, select')];
    window.bottomCard = card;
    stops[stops.indexOf(card) - 1].focus({ preventScroll: true, focusVisible: true });`);
  await press('Tab to a card half under the bottom edge', [Key.TAB], () => driver.executeScript('return document.activeElement === window.bottomCard'));
  const ring = await driver.executeScript(`
    const card = document.activeElement.getBoundingClientRect();
    return { ring: card.bottom + 4, main: document.querySelector('main').getBoundingClientRect().bottom,
             bar: document.querySelector('footer').getBoundingClientRect().top };`);
  await screenshot(driver, 'focus-keeper-card-at-bottom');
  assert.ok(ring.ring <= ring.main && ring.ring <= ring.bar, `the card's outline ends at ${ring.ring}, the area at ${ring.main}`);
  await driver.manage().window().setRect({ width: 1440, height: 900 });

  // Every view from its tab or button: Tab from there through the title bar into the view and
  // five stops on inside it.
  for (const [name, css] of [
    ['Accueil', 'header nav button:nth-of-type(1)'],
    ['Catalogue', 'header nav button:nth-of-type(2)'],
    ['Bibliothèque', 'header nav button:nth-of-type(3)'],
    ['Liste de souhaits', 'header nav button:nth-of-type(4)'],
    ['Paramètres', 'header button[aria-label="Paramètres"]'],
  ]) {
    await focusOn(driver, css);
    await press(`Enter on "${name}"`, [Key.ENTER], () =>
      driver.executeScript('return document.querySelector(arguments[0]).getAttribute("aria-current") === "page"', css),
    );
    for (let stop = 0; stop < 20 && !(await focused()).endsWith('(main)'); stop++) await press('Tab', [Key.TAB]);
    for (let stop = 0; stop < 5; stop++) assert.notEqual(await press('Tab', [Key.TAB]), 'body', `Tab in the view of "${name}"`);
  }

  // The downloads view: "Passer en premier" moves the only download waiting to the front, and the
  // focus stays in the queue it left (the list, none of its items left beside it); the current
  // download's "Annuler" with another waiting gives the focus to the section "En cours", then with
  // none left to the main area.
  const downloads = async () => {
    await focusOn(driver, 'header button[aria-label="Téléchargements"]');
    await press('Enter on "Téléchargements"', [Key.ENTER], async () => (await route(driver)) === 'Téléchargements');
  };
  await downloads();
  await driver.executeScript("document.querySelector('main li button').focus({ focusVisible: true })");
  assert.equal(await focused(), 'Passer en premier (main)');
  const first = await press('Enter on "Passer en premier"', [Key.ENTER], async () =>
    (await textOf(driver, 'main section[aria-label="En cours"]'))?.includes('Lemur Quest'),
  );
  assert.equal(first, "File d'attente (main)");
  await screenshot(driver, 'focus-keeper-downloads-first');
  const current = "//main//section[@aria-label='En cours']//button[normalize-space(.)='Annuler']";
  await driver.executeScript('arguments[0].focus({ focusVisible: true })', await driver.findElement(By.xpath(current)));
  const afterCurrent = await press('Enter on the current download\'s "Annuler", another waiting', [Key.ENTER], async () =>
    !(await textOf(driver, 'main section[aria-label="En cours"]'))?.includes('Lemur Quest'),
  );
  assert.equal(afterCurrent, 'En cours (main)');
  await screenshot(driver, 'focus-keeper-downloads-current');
  // Lemur Quest again, waiting behind Baolina Cup: its "Annuler" empties the queue, and the
  // section "En cours" beside it takes the focus.
  await click(driver, buttonByText('Catalogue', '//header'), 'the catalogue tab');
  await click(driver, gameCard('Lemur Quest'), 'the card of Lemur Quest');
  await click(driver, By.xpath("//main//button[starts-with(normalize-space(.), 'Installer')]"), 'the install button');
  await downloads();
  await driver.executeScript('arguments[0].focus({ focusVisible: true })', await driver.findElement(By.css('main li button[aria-label="Annuler"]')));
  assert.equal(
    await press('Enter on the waiting download\'s "Annuler"', [Key.ENTER], async () => !(await isShown(driver, 'main li'))),
    'En cours (main)',
  );
  await screenshot(driver, 'focus-keeper-downloads-queued');
  await driver.executeScript('arguments[0].focus({ focusVisible: true })', await driver.findElement(By.xpath(current)));
  assert.equal(
    await press('Enter on the current download\'s "Annuler"', [Key.ENTER], async () => !(await isShown(driver, 'main section[aria-label="En cours"]'))),
    'main',
  );
  await screenshot(driver, 'focus-keeper-downloads');

  const falls = walk.filter((line) => line.endsWith('→ body'));
  assert.deepEqual(falls, ['Escape in the search box → body']);
});
