// The client's window on the Wayland compositors of the common desktops: weston, mutter (GNOME's),
// KWin (KDE's) and sway (tiling, with no minimised state). "Réduire" rests the page only where the
// compositor takes the window away; elsewhere the window stays usable. The tray's "Ouvrir Zumi Store" brings
// the window back shown, awake and with the keyboard, whether it was minimised, closed to the tray
// or behind another window, and keeps its size and maximised state.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import { invoke, keyDown, keyUp, launch, pressKey, program, startTerminal, waitFor } from '../harness/index.js';

// Nothing answers here: the page shows its demonstration catalogue.
const UNREACHABLE_API = 'http://127.0.0.1:9';

const visibility = (driver) => driver.executeScript('return document.visibilityState');
const pageFocused = (driver) => driver.executeScript('return document.hasFocus()');
const pageSize = (driver) => driver.executeScript('return [innerWidth, innerHeight]');
const maximized = async (driver) => (await invoke(driver, 'plugin:window|is_maximized')).ok;

async function launchOn(t, compositor) {
  const app = await launch({
    binary: program('pc/client/quorvenadlix_pc'),
    args: ['--automation'],
    browserName: 'Zumi Store',
    env: { QUORVENADLIX_API_URL: UNREACHABLE_API },
    compositor,
  });
  t.after(app.stop);
  await app.desktop.waitForItems(1);
  await waitFor(() => pageFocused(app.driver), { what: "the client's window focused" });
  return app;
}

// Presses a button of the window's title bar with the display's Space key, the button focused
// (the window has no screen position on Wayland to click at). The compositor then knows the key as
// the last input the window had, as it would a click.
async function pressTitleButton(driver, label) {
  const button = await waitFor(() => driver.findElement(By.css(`button[aria-label="${label}"]`)).catch(() => null), {
    what: `the button ${label}`,
  });
  await driver.executeScript('arguments[0].focus()', button);
  await pressKey('space');
}

// The page shown, with the keyboard: the display's next key reaches it.
async function assertShownWithTheKeyboard(driver) {
  await waitFor(async () => (await visibility(driver)) === 'visible', { what: 'the page shown' });
  await waitFor(() => pageFocused(driver), { what: 'the page focused' });
  await driver.executeScript(
    'if (!window.__keys) addEventListener("keydown", (e) => __keys.push(e.key), true); window.__keys = []',
  );
  await pressKey('Tab');
  await waitFor(async () => (await driver.executeScript('return __keys.length')) > 0, { what: 'the keydown' });
  assert.deepEqual(await driver.executeScript('return __keys'), ['Tab']);
}

// "Réduire": where the compositor minimises, the window goes and the page rests; sway ignores the
// request, and the window stays shown and usable.
async function minimise(driver, minimises) {
  await pressTitleButton(driver, 'Réduire');
  if (minimises) {
    await waitFor(async () => (await visibility(driver)) === 'hidden', { what: 'the minimised window at rest' });
    await waitFor(async () => !(await pageFocused(driver)), { what: 'the minimised window without the keyboard' });
  } else {
    await assertShownWithTheKeyboard(driver);
  }
}

// Another Wayland window, opened and holding the keyboard.
async function openOtherWindow(t, app) {
  const terminal = await startTerminal(app.waylandEnv);
  t.after(terminal.stop);
  await waitFor(terminal.hasKeyboard, { what: 'the other window with the keyboard' });
}

const openFromTray = ({ desktop }) => desktop.click('Ouvrir Zumi Store');

const COMPOSITORS = [
  { compositor: 'weston', minimises: true },
  { compositor: 'mutter', minimises: true },
  { compositor: 'kwin', minimises: true },
  { compositor: 'sway', minimises: false },
];

const SITUATIONS = [
  {
    name: 'minimised',
    before: async (t, app, minimises) => minimise(app.driver, minimises),
  },
  {
    name: 'minimised, another window active',
    before: async (t, app, minimises) => {
      await minimise(app.driver, minimises);
      await openOtherWindow(t, app);
    },
  },
  {
    name: 'behind another window',
    before: async (t, app) => {
      await openOtherWindow(t, app);
      await waitFor(async () => !(await pageFocused(app.driver)), { what: 'the page without the keyboard' });
    },
  },
  {
    name: 'closed to the tray',
    before: async (t, { driver }) => {
      await invoke(driver, 'plugin:window|close');
      await waitFor(async () => (await visibility(driver)) === 'hidden', { what: 'the window hidden to the tray' });
    },
  },
];

for (const { compositor, minimises } of COMPOSITORS) {
  for (const { name, before } of SITUATIONS) {
    test(`under ${compositor}, ${name}: the tray's "Ouvrir" brings the window back with the keyboard`, async (t) => {
      const app = await launchOn(t, compositor);
      await before(t, app, minimises);
      await openFromTray(app);
      await assertShownWithTheKeyboard(app.driver);
    });
  }
}

// Weston's window switcher: Super held, Tab, Super released brings back the next window, minimised
// or not; here the only one.
test("under weston, minimised, weston's window switcher brings the window back with the keyboard", async (t) => {
  const { driver } = await launchOn(t, 'weston');
  await minimise(driver, true);
  await keyDown('Super_L');
  try {
    await pressKey('Tab');
  } finally {
    await keyUp('Super_L');
  }
  await assertShownWithTheKeyboard(driver);
});

test('under weston, the tray\'s "Ouvrir" keeps the maximised state and the size to restore', async (t) => {
  const app = await launchOn(t, 'weston');
  const { driver } = app;
  const normal = await pageSize(driver);
  const sizeIs = (size, what) => waitFor(async () => String(await pageSize(driver)) === String(size), { what });

  await pressTitleButton(driver, 'Agrandir');
  await waitFor(() => maximized(driver), { what: 'the window maximised' });
  const whole = await pageSize(driver);
  await minimise(driver, true);
  await openFromTray(app);
  await waitFor(async () => (await visibility(driver)) === 'visible', { what: 'the window back' });
  await sizeIs(whole, 'the window back at its maximised size');
  assert.equal(await maximized(driver), true);

  await pressTitleButton(driver, 'Agrandir');
  await sizeIs(normal, 'the window at its own size again');
});
