// Keys from the X server, in the real client: the display's keyboard through the X test extension,
// so that a key's release can go to another window and a held key repeats as the server repeats
// it. A fresh Enter acts after the last one's release went to the game's window; a held Enter on a
// switch switches it once; a held Space scrolls the home view on, as a browser does.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import {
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
  signalIfRunning,
  sizeWindow,
  waitFor,
} from '../harness/index.js';

// Longer than the X server's delay before it repeats a held key (660 ms), then ~13 repeats.
const HOLD_MS = 1200;

const pageFocused = (driver) => driver.executeScript('return document.hasFocus()');
const focusVisibly = (driver, element) => driver.executeScript('arguments[0].focus({ focusVisible: true })', element);

test('Enter on "Jouer" whose release the game\'s window takes: the game ended, one Enter on "Jouer" starts it again', async (t) => {
  const { driver, home } = await launchWithLibrary(t, ['Baolina Cup'], 'Installés');
  const games = [];
  t.after(() => games.forEach((pid) => signalIfRunning(pid, 'SIGTERM')));
  const play = await waitFor(
    () => driver.findElement(By.xpath("//main//li[@data-item='baolina-cup']//button[normalize-space(.)='Jouer']")).catch(() => null),
    { what: '"Jouer" of Baolina Cup' },
  );
  await focusVisibly(driver, play);
  await waitFor(() => pageFocused(driver), { what: "the client's window focused" });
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
  assert.ok(await driver.executeScript('return document.activeElement === arguments[0]', play), '"Jouer" has the focus');

  await pressKey('Return');
  const again = await waitFor(async () => (await processesInside(home)).find((pid) => pid !== first) ?? null, {
    what: 'the game started again',
  });
  games.push(again);
});

test('a held Enter on the close-to-tray switch switches it once', async (t) => {
  const { driver } = await launchSignedInClient(t);
  const { tray } = await openSettings(driver);
  const before = await tray.getAttribute('aria-checked');
  await driver.executeScript(
    'window.__presses = 0; arguments[0].addEventListener("click", () => window.__presses++)',
    tray,
  );
  await focusVisibly(driver, tray);
  await waitFor(() => pageFocused(driver), { what: "the client's window focused" });

  await holdKey('Return', HOLD_MS);
  await waitFor(async () => (await tray.getAttribute('aria-checked')) !== before, { what: 'the switch switched' });
  // The native side has answered every command sent before this one.
  await invoke(driver, 'close_to_tray');
  assert.equal(await driver.executeScript('return window.__presses'), 1);
  assert.notEqual(await tray.getAttribute('aria-checked'), before);
});

test('a held Space on the home view scrolls it on, at least two screens', async (t) => {
  const { driver } = await launchClient(t);
  await sizeWindow(driver, 1440);
  const main = await waitFor(() => driver.findElement(By.css('main')).catch(() => null), { what: 'the main area' });
  await waitFor(() => findCss(driver, 'main [aria-roledescription=carousel]'), { what: 'the home view' });
  await focusVisibly(driver, main);
  await waitFor(() => pageFocused(driver), { what: "the client's window focused" });
  const [screen, end] = await driver.executeScript('const m = arguments[0]; return [m.clientHeight, m.scrollHeight - m.clientHeight]', main);
  assert.ok(end >= 2 * screen, `the home view is at least three screens tall (${end + screen} px, a screen ${screen} px)`);

  await holdKey('space', HOLD_MS);
  // Once the scroll has come to rest.
  let last = -1;
  const scrolled = await waitFor(
    async () => {
      const top = await driver.executeScript('return arguments[0].scrollTop', main);
      const settled = top === last;
      last = top;
      return settled ? top : null;
    },
    { intervalMs: 300, what: 'the scroll at rest' },
  );
  assert.ok(scrolled >= 2 * screen, `scrolled ${scrolled} px, a screen being ${screen} px`);
});
