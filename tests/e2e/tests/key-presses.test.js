// No key press is lost, wherever the keys come from and whatever sends them again: on a Wayland
// desktop (weston on the test's display), where the toolkit repeats keys itself; there with an
// input method (ibus) that looks at every press first, through its key snooper or, with the
// snooper off, sending back each press it did not use; and on X read through the core events,
// which carry no repeat mark. The engine hands back to the toolkit each press the page did not
// handle: that is the same press, never a repeat. Real keys, as a user types them.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import {
  DEMO_EMAIL,
  DEMO_PASSWORD,
  VIEWS,
  buttonByText,
  click,
  findCss,
  keyDown,
  keyUp,
  launchClient,
  pressKey,
  releaseKeys,
  startInputMethod,
  textOf,
  typeKeys,
  waitFor,
} from '../harness/index.js';

// How long a key's effect may take to show before the press counts as lost: far above what the
// page takes on a busy machine.
const SEEN_WITHIN_MS = 15_000;

const DESKTOPS = [
  { name: 'Wayland', options: { compositor: true } },
  { name: 'Wayland with ibus', options: { compositor: true }, inputMethod: {} },
  { name: "Wayland with ibus, its snooper off", options: { compositor: true }, inputMethod: { IBUS_DISABLE_SNOOPER: '1' } },
  { name: "X's core events", options: { env: { GDK_CORE_DEVICE_EVENTS: '1' } } },
];

// Starts the client, signed out, on `desktop`.
async function launchOn(t, desktop) {
  t.after(releaseKeys);
  let env = desktop.options.env ?? {};
  let inputMethod = null;
  if (desktop.inputMethod) {
    inputMethod = await startInputMethod();
    t.after(inputMethod.stop);
    env = { ...env, ...inputMethod.env, ...desktop.inputMethod };
  }
  const app = await launchClient(t, [], { ...desktop.options, env });
  await waitFor(() => app.driver.executeScript('return document.hasFocus()'), { what: "the client's window focused" });
  if (inputMethod) await waitFor(inputMethod.loadedByProgram, { what: "GTK's ibus module loaded by the client" });
  // Every key the page sees, in order.
  await app.driver.executeScript("window.__keys = []; addEventListener('keydown', (e) => window.__keys.push(e.key), true)");
  return app;
}

const keysSeen = (driver) => driver.executeScript('return window.__keys.splice(0)');

async function ctrlK() {
  await keyDown('Control_L');
  await pressKey('k');
  await keyUp('Control_L');
}

for (const desktop of DESKTOPS) {
  test(`${desktop.name}: Enter on the page's body, then a letter: both reach the page, 6 times of 6`, async (t) => {
    const { driver } = await launchOn(t, desktop);
    for (let time = 1; time <= 6; time++) {
      await driver.executeScript('document.activeElement.blur()');
      await typeKeys('Return', 'a');
      const seen = await waitFor(async () => ((await driver.executeScript('return window.__keys')).includes('a') ? keysSeen(driver) : null), {
        timeoutMs: SEEN_WITHIN_MS,
        what: `time ${time}: "a" after Enter reaching the page (seen: ${await driver.executeScript('return window.__keys')})`,
      });
      assert.deepEqual(seen, ['Enter', 'a'], `time ${time}`);
    }
  });

  test(`${desktop.name}: one Enter in the search opens the catalogue with the text typed, every time; Tab, Tab after it are not lost`, async (t) => {
    const { driver } = await launchOn(t, desktop);
    const home = VIEWS.find((view) => view.name === 'home');
    for (let time = 1; time <= 22; time++) {
      await home.open(driver);
      await ctrlK();
      await waitFor(async () => (await driver.switchTo().activeElement().getAttribute('role')) === 'combobox', { what: 'Ctrl+K to focus the box' });
      await typeKeys('n', 'o', 's', 'y', 'Return');
      await waitFor(async () => (await textOf(driver, 'main h1')) === 'Catalogue', {
        timeoutMs: SEEN_WITHIN_MS,
        what: `time ${time}: the catalogue opened by Enter`,
      });
      assert.ok((await textOf(driver, 'main')).includes('Résultats pour « nosy »'), `time ${time}: the results of the text typed`);
    }
    await keysSeen(driver);
    await typeKeys('Tab', 'Tab');
    await waitFor(async () => (await driver.executeScript('return window.__keys')).length >= 2, { timeoutMs: SEEN_WITHIN_MS, what: 'Tab, Tab reaching the page' });
    assert.deepEqual(await keysSeen(driver), ['Tab', 'Tab']);
  });

  test(`${desktop.name}: the first Enter in the password field signs in, 3 times of 3`, async (t) => {
    const { driver } = await launchOn(t, desktop);
    for (let time = 1; time <= 3; time++) {
      await click(driver, buttonByText('Se connecter', '//header'), 'the sign-in button');
      const dialog = await waitFor(() => findCss(driver, '[role=dialog]'), { what: 'the sign-in dialog' });
      await dialog.findElement(By.css('input[name=email]')).sendKeys(DEMO_EMAIL);
      await dialog.findElement(By.css('input[name=password]')).sendKeys(DEMO_PASSWORD);
      await pressKey('Return');
      await waitFor(async () => (await findCss(driver, 'header [aria-haspopup="menu"]')) && !(await findCss(driver, '[role=dialog]')), {
        timeoutMs: SEEN_WITHIN_MS,
        what: `time ${time}: signed in by Enter`,
      });
      await click(driver, By.css('header [aria-haspopup="menu"]'), 'the account button');
      await click(driver, By.xpath('//*[@role="menuitem"][normalize-space(.)="Se déconnecter"]'), 'the sign-out item');
      await waitFor(async () => (await textOf(driver, 'header'))?.includes('Se connecter'), { what: 'signed out' });
    }
  });
}
