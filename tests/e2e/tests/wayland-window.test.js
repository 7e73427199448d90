// The client's window on a Wayland compositor (weston): minimised, it rests (its page hidden), and
// it wakes with the keyboard when weston's window switcher or the tray's "Ouvrir Zumi Store"
// brings it back. Weston offers no activation protocol, so the tray maps the window again.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import { keyDown, keyUp, launch, pressKey, program, waitFor } from '../harness/index.js';

// Nothing answers here: the page shows its demonstration catalogue.
const UNREACHABLE_API = 'http://127.0.0.1:9';

const visibility = (driver) => driver.executeScript('return document.visibilityState');
const pageFocused = (driver) => driver.executeScript('return document.hasFocus()');

// Weston's window switcher: Super held, Tab, Super released brings back the next window, minimised
// or not; here the only one.
async function switchWindowOnWeston() {
  await keyDown('Super_L');
  try {
    await pressKey('Tab');
  } finally {
    await keyUp('Super_L');
  }
}

const cases = [
  { name: "weston's window switcher", restore: () => switchWindowOnWeston() },
  { name: 'the tray', restore: ({ desktop }) => desktop.click('Ouvrir Zumi Store') },
];

for (const { name, restore } of cases) {
  test(`minimised on Wayland the page is hidden; brought back by ${name}, it has the keyboard`, async (t) => {
    const app = await launch({
      binary: program('pc/client/quorvenadlix_pc'),
      args: ['--automation'],
      browserName: 'Zumi Store',
      env: { QUORVENADLIX_API_URL: UNREACHABLE_API },
      compositor: true,
    });
    t.after(app.stop);
    const { driver, desktop } = app;
    await desktop.waitForItems(1);
    const minimize = await waitFor(() => driver.findElement(By.css('button[aria-label="Réduire"]')).catch(() => null), {
      what: 'the button Réduire',
    });
    await waitFor(() => pageFocused(driver), { what: "the client's window focused" });

    // The window has no screen position on Wayland: the driver clicks the button inside the page.
    await minimize.click();
    await waitFor(async () => (await visibility(driver)) === 'hidden', { what: 'the minimised window at rest' });

    await restore(app);
    await waitFor(async () => (await visibility(driver)) === 'visible', { what: 'the window back' });
    await waitFor(() => pageFocused(driver), { what: 'the page focused' });
    await driver.executeScript('window.__keys = []; addEventListener("keydown", (e) => __keys.push(e.key), true)');
    await pressKey('Tab');
    await waitFor(async () => (await driver.executeScript('return __keys.length')) > 0, { what: 'the keydown' });
    assert.deepEqual(await driver.executeScript('return __keys'), ['Tab']);
  });
}
