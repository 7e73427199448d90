// Keys from the X server, in the real client with a window manager: the display's keyboard
// through the X test extension, so that a key's release can go to another window and a held key
// repeats as the server repeats it. A held Enter presses once, even where what it pressed takes
// the focus and gives it back (a list, the folder chooser, a game); a fresh Enter acts after its
// last release went elsewhere; other held keys go on repeating.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import {
  VIEWS,
  findCss,
  holdKey,
  invoke,
  keyDown,
  keyUp,
  launchClient,
  launchSignedInClient,
  launchWithLibrary,
  openSettings,
  pageEvents,
  pressKey,
  processesInside,
  recordPageEvents,
  releaseKeys,
  signalIfRunning,
  sizeWindow,
  waitFor,
} from '../harness/index.js';

// Longer than the X server's delay before it repeats a held key (660 ms), then ~13 repeats.
const HOLD_MS = 1200;

const pageFocused = (driver) => driver.executeScript('return document.hasFocus()');
const focusVisibly = (driver, element) => driver.executeScript('arguments[0].focus({ focusVisible: true })', element);
const isFocused = (driver, element) => driver.executeScript('return document.activeElement === arguments[0]', element);

// Counts, from now on, the Enter keydowns that reach the page and the times its window loses the
// focus (a list or the folder chooser opening, a game's window starting).
const countPresses = (driver) =>
  driver.executeScript(`
    window.__keys = { enters: 0, blurs: 0 };
    addEventListener('keydown', (e) => { if (e.key === 'Enter') window.__keys.enters++; }, true);
    addEventListener('blur', () => window.__keys.blurs++);`);
const presses = (driver) => driver.executeScript('return window.__keys');

// Focuses `element` with its ring, the client's window having the keyboard.
async function focusInWindow(driver, element) {
  await focusVisibly(driver, element);
  await waitFor(() => pageFocused(driver), { what: "the client's window focused" });
}

test('Enter held 2 s on the catalogue\'s sort list opens it once; a fresh Enter then chooses in it, and another opens it again', async (t) => {
  t.after(releaseKeys);
  const { driver } = await launchClient(t);
  await VIEWS.find((view) => view.name === 'catalogue').open(driver);
  const sort = await driver.findElement(By.css('main select'));
  const first = await sort.getAttribute('value');
  await focusInWindow(driver, sort);
  await countPresses(driver);

  await holdKey('Return', 2000);
  // The list stays open: it took the window's focus, and none of Enter's repeats closed it.
  assert.deepEqual(await presses(driver), { enters: 1, blurs: 1 });
  assert.equal(await pageFocused(driver), false, 'the list is open');

  await pressKey('Down');
  await pressKey('Return');
  await waitFor(async () => (await sort.getAttribute('value')) !== first, { what: 'the next order chosen' });
  await waitFor(() => pageFocused(driver), { what: 'the list shut' });
  assert.ok(await isFocused(driver, sort), 'the sort list keeps the focus');

  await pressKey('Return');
  await waitFor(async () => (await presses(driver)).blurs === 2, { what: 'the list open again' });
  await pressKey('Escape');
  await waitFor(() => pageFocused(driver), { what: 'the list shut by Escape' });
  assert.deepEqual(await presses(driver), { enters: 2, blurs: 2 });
});

test('Enter held 2 s on "Changer" opens the folder chooser once; after Escape, a fresh Enter opens it again', async (t) => {
  t.after(releaseKeys);
  const { driver } = await launchSignedInClient(t);
  await openSettings(driver);
  const change = await driver.findElement(By.xpath("//main//button[normalize-space(.)='Changer']"));
  await focusInWindow(driver, change);
  await countPresses(driver);

  await holdKey('Return', 2000);
  assert.deepEqual(await presses(driver), { enters: 1, blurs: 1 });
  assert.equal(await pageFocused(driver), false, 'the folder chooser is open');

  await pressKey('Escape');
  await waitFor(() => pageFocused(driver), { what: 'the chooser shut by Escape' });
  await waitFor(() => isFocused(driver, change), { what: '"Changer" focused again' });
  await pressKey('Return');
  await waitFor(async () => (await presses(driver)).blurs === 2, { what: 'the chooser open again' });
  await pressKey('Escape');
  await waitFor(() => pageFocused(driver), { what: 'the chooser shut again' });
  assert.deepEqual(await presses(driver), { enters: 2, blurs: 2 });
});

test('Enter held 3 s on "Jouer" starts the game once, though the game\'s window takes the repeats and quits on them', async (t) => {
  t.after(releaseKeys);
  const { driver, home } = await launchWithLibrary(t, ['Baolina Cup'], 'Installés');
  const running = new Set();
  t.after(() => running.forEach((pid) => signalIfRunning(pid, 'SIGTERM')));
  const play = await waitFor(
    () => driver.findElement(By.xpath("//main//li[@data-item='baolina-cup']//button[normalize-space(.)='Jouer']")).catch(() => null),
    { what: '"Jouer" of Baolina Cup' },
  );
  await focusInWindow(driver, play);
  await recordPageEvents(driver, 'game-exited');
  await countPresses(driver);

  await holdKey('Return', 3000);
  // The native side has answered every launch asked before this command.
  await invoke(driver, 'installed_games');
  (await processesInside(home)).forEach((pid) => running.add(pid));
  const exited = await pageEvents(driver, 'game-exited');
  assert.equal(exited.length + running.size, 1, `games started: ${exited.length} ended, ${running.size} running`);
  assert.equal((await presses(driver)).enters, 1);
});

test('Enter on "Jouer" whose release the game\'s window takes: the game ended, one Enter on "Jouer" starts it again', async (t) => {
  t.after(releaseKeys);
  const { driver, home } = await launchWithLibrary(t, ['Baolina Cup'], 'Installés');
  const games = [];
  t.after(() => games.forEach((pid) => signalIfRunning(pid, 'SIGTERM')));
  const play = await waitFor(
    () => driver.findElement(By.xpath("//main//li[@data-item='baolina-cup']//button[normalize-space(.)='Jouer']")).catch(() => null),
    { what: '"Jouer" of Baolina Cup' },
  );
  await focusInWindow(driver, play);
  await recordPageEvents(driver, 'game-exited');

  await keyDown('Return');
  const first = await waitFor(() => processesInside(home).then(([pid]) => pid ?? null), { what: 'the game started' });
  games.push(first);
  // The game's window takes the keyboard, and the key's release with it.
  await waitFor(async () => !(await pageFocused(driver)), { what: "the game's window focused" });
  await keyUp('Return');
  signalIfRunning(first, 'SIGTERM');
  await waitFor(async () => (await pageEvents(driver, 'game-exited')).length === 1, { what: 'the game ended' });
  await waitFor(() => pageFocused(driver), { what: "the client's window focused again" });
  assert.ok(await isFocused(driver, play), '"Jouer" has the focus');

  await pressKey('Return');
  const again = await waitFor(async () => (await processesInside(home)).find((pid) => pid !== first) ?? null, {
    what: 'the game started again',
  });
  games.push(again);
});

test('a held Enter on the close-to-tray switch switches it once, though the window receives its repeats', async (t) => {
  const { driver } = await launchSignedInClient(t);
  const { tray } = await openSettings(driver);
  const before = await tray.getAttribute('aria-checked');
  await driver.executeScript(
    'window.__presses = 0; arguments[0].addEventListener("click", () => window.__presses++)',
    tray,
  );
  await focusInWindow(driver, tray);

  const repeats = await holdKey('Return', HOLD_MS);
  assert.ok(repeats >= 5, `the server repeated Enter into the window ${repeats} times`);
  await waitFor(async () => (await tray.getAttribute('aria-checked')) !== before, { what: 'the switch switched' });
  // The native side has answered every command sent before this one.
  await invoke(driver, 'close_to_tray');
  assert.equal(await driver.executeScript('return window.__presses'), 1);
  assert.notEqual(await tray.getAttribute('aria-checked'), before);
});

test('held letters, Backspace, Tab and the arrows repeat', async (t) => {
  const { driver } = await launchSignedInClient(t);
  // The distinct elements the focus goes to from now on.
  const recordFocus = () => driver.executeScript('window.__focused = new Set(); addEventListener("focusin", (e) => window.__focused.add(e.target))');
  const focusedCount = () => driver.executeScript('return window.__focused.size');
  // Holds `key`, then waits for the page to see its release: every repeat before it has been
  // handled (on a busy machine the page may still be working through them).
  await driver.executeScript('window.__released = []; addEventListener("keyup", (e) => window.__released.push(e.key), true)');
  const hold = async (key, page, ms = HOLD_MS) => {
    await driver.executeScript('window.__released = []');
    await holdKey(key, ms);
    await waitFor(() => driver.executeScript('return window.__released.includes(arguments[0])', page), { what: `${key} released in the page` });
  };

  const search = await driver.findElement(By.css('header [role=combobox]'));
  await focusInWindow(driver, search);
  const typed = () => search.getAttribute('value').then((value) => value.length);
  await hold('a', 'a');
  assert.ok((await typed()) >= 5, `a held letter typed ${await typed()} letters`);
  // Longer, so that it deletes more than the letter typed.
  await hold('BackSpace', 'Backspace', 2 * HOLD_MS);
  assert.equal(await typed(), 0, 'a held Backspace deleted the letters');

  await recordFocus();
  await hold('Tab', 'Tab');
  const tabbed = await focusedCount();
  assert.ok(tabbed >= 3, `a held Tab went through ${tabbed} stops`);

  const account = await driver.findElement(By.css('header [aria-haspopup="menu"]'));
  await focusInWindow(driver, account);
  await pressKey('Return');
  const focusedText = () => driver.executeScript('return document.activeElement.textContent');
  await waitFor(async () => (await focusedText()) === 'Bibliothèque', { what: "the account menu's start item" });
  await recordFocus();
  await hold('Down', 'ArrowDown');
  const moved = await focusedCount();
  assert.ok(moved >= 2, `a held Down arrow went through ${moved} of the menu's items`);
});

test('a held Space on the home view scrolls it on, at least two screens', async (t) => {
  const { driver } = await launchClient(t);
  await sizeWindow(driver, 1440);
  const main = await waitFor(() => driver.findElement(By.css('main')).catch(() => null), { what: 'the main area' });
  await waitFor(() => findCss(driver, 'main [aria-roledescription=carousel]'), { what: 'the home view' });
  await focusInWindow(driver, main);
  const [screen, end] = await driver.executeScript('const m = arguments[0]; return [m.clientHeight, m.scrollHeight - m.clientHeight]', main);
  assert.ok(end >= 2 * screen, `the home view is at least three screens tall (${end + screen} px, a screen ${screen} px)`);

  await holdKey('space', HOLD_MS);
  const top = () => driver.executeScript('return arguments[0].scrollTop', main);
  await waitFor(async () => (await top()) >= 2 * screen, { what: `at least two screens scrolled (a screen being ${screen} px)` });
});
