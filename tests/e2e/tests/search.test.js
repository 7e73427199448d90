// The header search as a user meets it in the client: Ctrl+K, typing, arrows and Enter reach a
// game's page; Enter on a typed text opens the catalogue with it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By, Key } from 'selenium-webdriver';

import { launch, program, waitFor } from '../harness/index.js';

// Nothing answers here: the page shows its demonstration catalogue.
const API_URL = 'http://127.0.0.1:9';

const heading = (driver) =>
  driver.executeScript("return document.querySelector('main h1')?.textContent ?? ''");
const rowTexts = (driver) =>
  driver.executeScript("return [...document.querySelectorAll('[role=option]')].map((row) => row.textContent)");

test('the header search picks a game with the keyboard and submits a query', async (t) => {
  const app = await launch({
    binary: program('pc/client/quorvenadlix_pc'),
    args: ['--automation'],
    browserName: 'Zumi Store',
    env: { QUORVENADLIX_API_URL: API_URL },
  });
  t.after(app.stop);
  const { driver } = app;

  const box = await waitFor(() => driver.findElement(By.css('[role=combobox]')).catch(() => null), { what: 'the search box' });
  await driver.findElement(By.css('main')).click();
  await driver.actions().keyDown(Key.CONTROL).sendKeys('k').keyUp(Key.CONTROL).perform();
  await waitFor(async () => (await driver.switchTo().activeElement().getAttribute('role')) === 'combobox', { what: 'Ctrl+K to focus the box' });

  await box.sendKeys('lemur');
  await waitFor(async () => (await rowTexts(driver)).some((row) => row.startsWith('Lemur Quest')), { what: 'the results' });
  await box.sendKeys(Key.ARROW_DOWN, Key.ENTER);
  await waitFor(async () => /^(lemur-quest|Lemur Quest)$/.test(await heading(driver)), { what: 'the game page' });
  assert.equal(await box.getAttribute('value'), '');

  // The box takes clicks again once the game page is shown.
  await waitFor(() => box.click().then(() => true, () => false), { what: 'the box to take a click' });
  await box.sendKeys('baobab', Key.ENTER);
  await waitFor(async () => (await heading(driver)) === 'Catalogue', { what: 'the catalogue' });
  assert.equal(await box.getAttribute('value'), 'baobab');
});
