// Held keys, in the real client: on X with a window manager, the display's keyboard through the X
// test extension, so that a key's release can go to another window and a held key repeats as the
// server repeats it, the client reading the keys through the input extension, whose events mark
// the server's repeats, or through the core events, which do not; on a Wayland desktop (weston),
// where the toolkit repeats keys itself. A held Enter presses once, even where what it pressed
// takes the focus and gives it back (a list, the folder chooser, a game); a fresh Enter acts after
// its last release went elsewhere; a held Space on a list opens it once and chooses nothing; other
// held keys go on repeating, in a native field too while its completion list comes and goes.
import assert from 'node:assert/strict';
import { mkdir, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import {
  VIEWS,
  centreOnScreen,
  findCss,
  holdKey,
  invoke,
  keyDown,
  keyUp,
  launchClient,
  launchSignedInClient,
  launchWithLibrary,
  movePointer,
  openSettings,
  pageEvents,
  pressKey,
  primarySelection,
  processesInside,
  recordPageEvents,
  releaseKeys,
  shownPopups,
  signalIfRunning,
  sizeWindow,
  typeKeys,
  waitFor,
  WaylandRelay,
} from '../harness/index.js';

// Longer than the X server's delay before it repeats a held key (660 ms), then ~13 repeats.
const HOLD_MS = 1200;

// The desktops: X with openbox, whose server repeats a held key into whichever window has the
// focus, a game's too, the client reading its keys through the input extension or through the core
// events (as where the server offers no input extension); and Wayland (weston), where the folder
// chooser's and the game's windows take the keyboard as on X but a window never repeats a key it
// was given already down.
const X_DESKTOPS = [
  { name: 'X', options: {}, gameTakesRepeats: true },
  { name: "X's core events", options: { env: { GDK_CORE_DEVICE_EVENTS: '1' } }, gameTakesRepeats: true },
];
const DESKTOPS = [...X_DESKTOPS, { name: 'Wayland', options: { compositor: true }, gameTakesRepeats: false }];

const pageFocused = (driver) => driver.executeScript('return document.hasFocus()');
const focusVisibly = (driver, element) => driver.executeScript('arguments[0].focus({ focusVisible: true })', element);
const isFocused = (driver, element) => driver.executeScript('return document.activeElement === arguments[0]', element);

// Counts, from now on, the Enter keydowns that reach the page and the times its window loses the
// focus (a list or the folder chooser opening, a game's window starting).
const countPresses = (driver) =>
  driver.executeScript(`
    if (!window.__keys) {
      addEventListener('keydown', (e) => { if (e.key === 'Enter') window.__keys.enters++; }, true);
      addEventListener('blur', () => window.__keys.blurs++);
    }
    window.__keys = { enters: 0, blurs: 0 };`);
const presses = (driver) => driver.executeScript('return window.__keys');

// "Jouer" of Baolina Cup in the library, once shown.
const playButton = (driver) =>
  waitFor(
    () => driver.findElement(By.xpath("//main//li[@data-item='baolina-cup']//button[normalize-space(.)='Jouer']")).catch(() => null),
    { what: '"Jouer" of Baolina Cup' },
  );

// Keys held in the folder chooser's path field holding a folder's path `typed`, its completion list
// showing: `count(typed, text)` is how many times the key acted once the field holds `text` (0 if
// it holds what the key would not give).
const FIELD_KEYS = [
  // Erases from the end: the start of the path is left.
  { key: 'BackSpace', count: (typed, text) => (typed.startsWith(text) ? typed.length - text.length : 0) },
  // A letter none of the folder's entries starts with: the list shuts after its first press.
  {
    key: 'x',
    count: (typed, text) => (text.startsWith(typed) && /^x*$/.test(text.slice(typed.length)) ? text.length - typed.length : 0),
  },
];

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

// Weston refuses a list's grab asked for with the serial of a key it has released since, and
// dismisses the list at once; the relay orders each Enter's events so, as a quick keystroke does
// when the program is slow to open the list, and keeps the keys back until the dismissal has
// reached the program: the dismissed list takes no arrow after it.
// Between them, an Enter held until its list asks for the grab, granted then: the list shows, and
// takes Enter's release and the Escape that shuts it.
test('Wayland: Enter on the sort list whose release reaches the compositor before the list\'s grab, then an Enter whose list shows, 6 times: every Enter reaches the page; the list dismissed takes no arrow after it', async (t) => {
  t.after(releaseKeys);
  const relay = new WaylandRelay();
  const { driver } = await launchClient(t, [], { compositor: true, relay });
  await VIEWS.find((view) => view.name === 'catalogue').open(driver);
  const sort = await driver.findElement(By.css('main select'));
  await focusInWindow(driver, sort);
  await countPresses(driver);
  for (let time = 1; time <= 6; time++) {
    const before = await sort.getAttribute('value');
    await relay.refuseNextPopup();
    await pressKey('Return');
    await relay.seen('dismissed', time);
    await waitFor(async () => (await presses(driver)).enters === 2 * time - 1, { what: `the Enter of time ${time} reaching the page` });
    relay.passKeys();
    // On the shut list an arrow moves the choice.
    await pressKey(time % 2 ? 'Down' : 'Up');
    await waitFor(async () => (await sort.getAttribute('value')) !== before, { what: `the arrow after the Enter of time ${time} moving the sort` });

    await keyDown('Return');
    await relay.seen('grab', 2 * time);
    await keyUp('Return');
    await pressKey('Escape');
    await relay.seen('destroyed', 2 * time);
    assert.equal((await presses(driver)).enters, 2 * time, `time ${time}`);
  }
});

for (const { name: desktop, options } of X_DESKTOPS) {
  test(`${desktop}: Enter on "Jouer" whose release the game's window takes: the game ended, one Enter on "Jouer" starts it again`, async (t) => {
    t.after(releaseKeys);
    const { driver, home } = await launchWithLibrary(t, ['Baolina Cup'], 'Installés', options);
    const games = [];
    t.after(() => games.forEach((pid) => signalIfRunning(pid, 'SIGTERM')));
    const play = await playButton(driver);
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
}

for (const { name: desktop, options, gameTakesRepeats } of DESKTOPS) {
  test(`${desktop}: Enter held 2 s on "Changer" opens the folder chooser once and chooses nothing; after Escape, a fresh Enter opens it again`, async (t) => {
    t.after(releaseKeys);
    const { driver } = await launchSignedInClient(t, [], options);
    await openSettings(driver);
    const folder = await invoke(driver, 'installation_folder');
    const change = await driver.findElement(By.xpath("//main//button[normalize-space(.)='Changer']"));
    await focusInWindow(driver, change);
    await countPresses(driver);

    await holdKey('Return', 2000);
    assert.deepEqual(await presses(driver), { enters: 1, blurs: 1 });
    assert.equal(await pageFocused(driver), false, 'the folder chooser is open');

    await pressKey('Escape');
    await waitFor(() => pageFocused(driver), { what: 'the chooser shut by Escape' });
    assert.deepEqual(await invoke(driver, 'installation_folder'), folder, 'the installation folder unchanged');
    await waitFor(() => isFocused(driver, change), { what: '"Changer" focused again' });
    await pressKey('Return');
    await waitFor(async () => (await presses(driver)).blurs === 2, { what: 'the chooser open again' });
    await pressKey('Escape');
    await waitFor(() => pageFocused(driver), { what: 'the chooser shut again' });
    assert.deepEqual(await presses(driver), { enters: 2, blurs: 2 });
  });

  test(`${desktop}: Enter held 3 s on "Jouer" starts the game once`, async (t) => {
    t.after(releaseKeys);
    const { driver, home } = await launchWithLibrary(t, ['Baolina Cup'], 'Installés', options);
    const running = new Set();
    t.after(() => running.forEach((pid) => signalIfRunning(pid, 'SIGTERM')));
    const play = await playButton(driver);
    await focusInWindow(driver, play);
    await recordPageEvents(driver, 'game-exited');
    await countPresses(driver);
    // What the page sees, in order: its window losing the focus to the game's and getting it
    // back, the game's end, Enter's release.
    await driver.executeAsyncScript(`
      const done = arguments[0];
      window.__timeline = [];
      addEventListener('blur', () => window.__timeline.push('blur'));
      addEventListener('focus', () => window.__timeline.push('focus'));
      addEventListener('keyup', (e) => { if (e.key === 'Enter') window.__timeline.push('Enter released'); }, true);
      window.__ZUMI_TRANSPORT__.listen('game-exited', () => window.__timeline.push('game ended')).then(() => done());`);

    await holdKey('Return', 3000);
    if (gameTakesRepeats) {
      // The game's focused "Quitter" took the server's repeats and quit on them; the client's
      // window had the focus back, and dropped the repeats that followed, before the release.
      const timeline = await waitFor(
        () => driver.executeScript("return window.__timeline.includes('Enter released') && window.__timeline"),
        { what: "Enter's release reaching the page" },
      );
      const released = timeline.indexOf('Enter released');
      assert.ok(
        timeline.indexOf('blur') >= 0 && timeline.lastIndexOf('focus', released) > timeline.indexOf('blur') &&
          timeline.indexOf('game ended') >= 0 && timeline.indexOf('game ended') < released,
        `the game took the focus, ended and gave the focus back before Enter's release: ${timeline}`,
      );
    } else {
      // The toolkit repeats a key only in the window it was pressed in: the game's window,
      // focused with Enter down, got none of them, and its release.
      await waitFor(async () => (await processesInside(home)).length === 1, { what: 'the game started' });
    }
    // The native side has answered every launch asked before this command.
    await invoke(driver, 'installed_games');
    (await processesInside(home)).forEach((pid) => running.add(pid));
    const exited = await pageEvents(driver, 'game-exited');
    assert.equal(exited.length + running.size, 1, `games started: ${exited.length} ended, ${running.size} running`);
    assert.equal((await presses(driver)).enters, 1);
  });

  test(`${desktop}: a held Enter on the close-to-tray switch switches it once, though the window receives its repeats; a fresh Enter switches it back`, async (t) => {
    const { driver } = await launchSignedInClient(t, [], options);
    const { tray } = await openSettings(driver);
    const before = await tray.getAttribute('aria-checked');
    await driver.executeScript(
      'window.__presses = 0; arguments[0].addEventListener("click", () => window.__presses++)',
      tray,
    );
    await focusInWindow(driver, tray);

    // On X, where the client reads the input extension's events, the test counts the server's
    // repeats; on Wayland the toolkit makes them in the client.
    const countRepeats = desktop === 'X';
    const repeats = await holdKey('Return', HOLD_MS, { countRepeats });
    if (countRepeats) assert.ok(repeats >= 5, `the server repeated Enter into the window ${repeats} times`);
    await waitFor(async () => (await tray.getAttribute('aria-checked')) !== before, { what: 'the switch switched' });
    // The native side has answered every command sent before this one.
    await invoke(driver, 'close_to_tray');
    assert.equal(await driver.executeScript('return window.__presses'), 1);
    assert.notEqual(await tray.getAttribute('aria-checked'), before);

    await pressKey('Return');
    await waitFor(async () => (await tray.getAttribute('aria-checked')) === before, { what: 'the switch switched back' });
    assert.equal(await driver.executeScript('return window.__presses'), 2);
  });
}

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

for (const { name: desktop, options } of X_DESKTOPS) {
  test(`${desktop}: Space held 2 s on each list, the pointer resting where the list opens, opens it once and chooses nothing; a held Space types spaces in a field`, async (t) => {
    t.after(releaseKeys);
    const { driver } = await launchSignedInClient(t, [], options);
    for (const view of ['catalogue', 'settings']) {
      await VIEWS.find((candidate) => candidate.name === view).open(driver);
      for (const list of await driver.findElements(By.css('main select'))) {
        const name = `${view}: ${await driver.executeScript('return arguments[0].labels[0]?.textContent ?? arguments[0].ariaLabel', list)}`;
        const chosen = await list.getAttribute('value');
        // Below the list, where its rows show once it opens.
        const { x, y, height } = await centreOnScreen(driver, list);
        await movePointer({ x, y: y + height / 2 + 40 });
        await focusInWindow(driver, list);
        await countPresses(driver);

        await holdKey('space', 2000);
        assert.equal((await presses(driver)).blurs, 1, `${name}: opened once`);
        assert.equal(await pageFocused(driver), false, `${name}: the list is open`);
        await pressKey('Escape');
        await waitFor(() => pageFocused(driver), { what: `${name}: the list shut by Escape` });
        assert.equal(await list.getAttribute('value'), chosen, `${name}: nothing chosen`);
      }
    }

    const search = await driver.findElement(By.css('header [role=combobox]'));
    await focusInWindow(driver, search);
    await holdKey('space', HOLD_MS);
    await waitFor(async () => (await search.getAttribute('value')).length >= 5, { what: 'a held Space typing spaces' });
  });

  test(`${desktop}: in the folder chooser's path field, its completion list showing, a held Backspace erases on and a held letter types on`, async (t) => {
    t.after(releaseKeys);
    // A folder the path field completes, its path long enough for the held Backspace: its
    // entries make the list, a letter none starts with shuts it.
    const top = path.join(os.tmpdir(), `zumi-held-keys-${Math.random().toString(36).slice(2, 8)}`);
    const folder = path.join(top, 'the-path-field-completes');
    assert.match(folder, /^[a-z0-9/.-]+$/, 'a path typed without Shift');
    for (const entry of ['alpha', 'beta', 'gamma']) await mkdir(path.join(folder, entry), { recursive: true });
    t.after(() => rm(top, { recursive: true, force: true }));
    const typed = `${folder}/`;
    const keys = [...typed].map((character) => ({ '/': 'slash', '-': 'minus', '.': 'period' })[character] ?? character);
    const { driver } = await launchSignedInClient(t, [], options);
    await openSettings(driver);
    const change = await driver.findElement(By.xpath("//main//button[normalize-space(.)='Changer']"));
    // Away from the chooser, where no tooltip shows.
    await movePointer({ x: 1919, y: 1079 });

    for (const { key, count } of FIELD_KEYS) {
      await focusInWindow(driver, change);
      await pressKey('Return');
      await waitFor(async () => !(await pageFocused(driver)), { what: 'the folder chooser open' });
      const popups = await shownPopups();
      await typeKeys(...keys);
      await waitFor(async () => (await shownPopups()).some((popup) => !popups.includes(popup)), { what: "the path's completion list shown" });

      await holdKey(key, HOLD_MS);
      await keyDown('Control_L');
      await pressKey('a');
      await keyUp('Control_L');
      const text = await waitFor(async () => {
        const selected = await primarySelection();
        return selected.startsWith('/') ? selected : null;
      }, { what: "the path field's text selected" });
      assert.ok(count(typed, text) >= 5, `${key} held: the path field holds ${JSON.stringify(text)}, typed ${JSON.stringify(typed)}`);

      // The first Escape may only shut the completion list.
      await waitFor(async () => (await pageFocused(driver)) || (await pressKey('Escape'), false), { intervalMs: 500, what: 'the chooser shut by Escape' });
    }
  });
}
