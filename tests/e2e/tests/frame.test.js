// The page's own frame in the client: its window buttons minimise, maximise and restore the
// window, the page has the keyboard again once the window manager restores it, its title bar
// moves and maximises the window, and its sign-in dialog signs the demo account in.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import {
  activateWindow,
  activeWindow,
  clickOnScreen,
  DEMO_EMAIL,
  DEMO_PASSWORD,
  demoSeed,
  dragPointer,
  launch,
  pressKey,
  program,
  startFakeStore,
  waitFor,
} from '../harness/index.js';

// Nothing answers here: the page shows its demonstration catalogue.
const UNREACHABLE_API = 'http://127.0.0.1:9';

const startClient = (apiUrl) =>
  launch({
    binary: program('pc/client/quorvenadlix_pc'),
    args: ['--automation'],
    browserName: 'Zumi Store',
    env: { QUORVENADLIX_API_URL: apiUrl },
  });

const button = (driver, name) =>
  waitFor(() => driver.findElement(By.css(`button[aria-label="${name}"]`)).catch(() => null), { what: `the button ${name}` });
const maximizeGlyph = (driver) =>
  driver.executeScript("return document.querySelector('header [data-icon]')?.getAttribute('data-icon')");
const windowRect = (driver) => driver.manage().window().getRect();
const visibility = (driver) => driver.executeScript('return document.visibilityState');
const pageFocused = (driver) => driver.executeScript('return document.hasFocus()');

test('the window buttons minimise, maximise and restore the window', async (t) => {
  const app = await startClient(UNREACHABLE_API);
  t.after(app.stop);
  const { driver, desktop } = app;

  const maximize = await button(driver, 'Agrandir');
  const before = await windowRect(driver);
  await maximize.click();
  await waitFor(async () => (await maximizeGlyph(driver)) === 'restore', { what: 'the restore glyph' });
  const maximized = await windowRect(driver);
  assert.ok(maximized.width > before.width, `maximised width ${maximized.width} after ${before.width}`);

  await maximize.click();
  await waitFor(async () => (await maximizeGlyph(driver)) === 'maximize', { what: 'the maximise glyph' });
  assert.equal((await windowRect(driver)).width, before.width);

  await clickOnScreen(driver, await button(driver, 'Réduire'));
  await waitFor(async () => (await visibility(driver)) === 'hidden', { what: 'the minimised window' });
  await desktop.waitForItems(1);
  await desktop.click('Ouvrir Zumi Store');
  await waitFor(async () => (await visibility(driver)) === 'visible', { what: 'the window back' });
});

test('minimised and restored by the window manager, the page has the keyboard: its first key reaches it', async (t) => {
  const app = await startClient(UNREACHABLE_API);
  t.after(app.stop);
  const { driver } = app;

  const minimize = await button(driver, 'Réduire');
  await waitFor(() => pageFocused(driver), { what: "the client's window focused" });
  const window = await activeWindow();
  await driver.executeScript('window.__keys = []; addEventListener("keydown", (e) => __keys.push(e.key), true)');
  await clickOnScreen(driver, minimize);
  await waitFor(async () => (await visibility(driver)) === 'hidden', { what: 'the minimised window' });

  await activateWindow(window);  // as a task bar does
  await waitFor(async () => (await visibility(driver)) === 'visible', { what: 'the window back' });
  await waitFor(() => pageFocused(driver), { what: 'the page focused' });
  await pressKey('Tab');
  await waitFor(async () => (await driver.executeScript('return __keys.length')) > 0, { what: 'the keydown' });
  assert.deepEqual(await driver.executeScript('return __keys'), ['Tab']);
});

test('dragging the empty title bar moves the window, and a double click there maximises it', async (t) => {
  const app = await startClient(UNREACHABLE_API);
  t.after(app.stop);
  const { driver } = app;

  await button(driver, 'Agrandir');
  const before = await windowRect(driver);
  // The spacer after the tabs, in screen coordinates: the window has no frame of its own.
  const spacer = await driver.executeScript(
    "const box = document.querySelectorAll('[data-zumi-drag-region]')[1].getBoundingClientRect();" +
      'return { x: box.left + box.width / 2, y: box.top + box.height / 2 };',
  );
  await dragPointer({ x: before.x + spacer.x, y: before.y + spacer.y }, { x: 120, y: 80 });
  const after = await waitFor(
    async () => {
      const rect = await windowRect(driver);
      return rect.x !== before.x || rect.y !== before.y ? rect : null;
    },
    { what: 'the window to move' },
  );
  assert.ok(after.x > before.x && after.y > before.y, `moved from ${before.x},${before.y} to ${after.x},${after.y}`);

  const spacerElement = driver.findElement(By.css('header > [data-zumi-drag-region]'));
  await driver.actions().doubleClick(spacerElement).perform();
  await waitFor(async () => (await maximizeGlyph(driver)) === 'restore', { what: 'the window maximised' });
});

test('the demo account signs in through the dialog', async (t) => {
  const store = await startFakeStore();
  t.after(store.stop);
  const app = await startClient(store.url);
  t.after(app.stop);
  const { driver } = app;
  const seed = await demoSeed();
  const demo = seed.users.find((user) => user.username === seed.demo_username);

  const signIn = await waitFor(
    () => driver.findElement(By.xpath("//header//button[normalize-space()='Se connecter']")).catch(() => null),
    { what: 'the sign-in button' },
  );
  await signIn.click();
  const dialog = await waitFor(() => driver.findElement(By.css('[role=dialog]')).catch(() => null), { what: 'the dialog' });
  await dialog.findElement(By.css('input[name=email]')).sendKeys(DEMO_EMAIL);
  await dialog.findElement(By.css('input[name=password]')).sendKeys(DEMO_PASSWORD);
  await dialog.findElement(By.css('button[type=submit]')).click();

  // The account menu's trigger: avatar initial, display name and balance.
  const account = () =>
    driver.executeScript("return document.querySelector('header [aria-haspopup=menu]')?.textContent ?? ''");
  const expected = `R${demo.display_name}${demo.balance_mga.toLocaleString('fr-FR').replace(/\s/g, '\u202f')} Ar`;
  await waitFor(async () => (await account()) === expected, { what: `the account menu showing ${expected}` });
  assert.equal((await driver.findElements(By.css('[role=dialog]'))).length, 0);
});
