// A catalogue card keeps the keyboard focus in the real client while the store changes around it:
// a download progresses for several seconds and its toast comes and goes. Across resizes between
// 1,440 and 1,100 px, which change the grid's column count, the card keeps the focus and stays in
// view, and Enter opens its game, whose view then holds the focus for the next Tab.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Key } from 'selenium-webdriver';

import { buttonByText, click, gameCard, launchDownloadingClient, screenshot, textOf, waitFor } from '../harness/index.js';

// Long enough for the whole test to run while the game downloads.
const DOWNLOAD_SECONDS = 60;
const WATCH_MS = 5000;
const GAME = 'Baolina Cup';

// In the page: whether the card noted as focused still holds the focus and lies wholly inside the
// main area's visible part, and the grid's column count.
const FOCUS_STATE = `
  const card = window.focusedCard;
  const area = document.querySelector('main').getBoundingClientRect();
  const box = card.getBoundingClientRect();
  return {
    kept: document.activeElement === card && card.isConnected,
    inView: box.height > 0 && box.top >= area.top && box.bottom <= area.bottom,
    columns: getComputedStyle(document.querySelector('main [role=list]')).gridTemplateColumns.split(' ').length,
  };`;

test('a catalogue card keeps the focus while a download runs and across changes of column count', async (t) => {
  const { driver } = await launchDownloadingClient(t, { downloadSeconds: DOWNLOAD_SECONDS, games: [GAME] });

  await click(driver, buttonByText('Catalogue', '//header'), 'the catalogue tab');
  await waitFor(async () => (await textOf(driver, 'main h1')) === 'Catalogue', { what: 'the catalogue' });
  await waitFor(() => driver.findElement(gameCard(GAME)).then(() => true, () => false), { what: 'the game card' });
  await driver.executeScript(
    `window.focusedCard = [...document.querySelectorAll('main [role=listitem] button')].find(
       (card) => card.querySelector('span.truncate.font-semibold').textContent === arguments[0]);
     window.focusedCard.focus();`,
    GAME,
  );

  // The download's figures change several times while the card keeps the focus.
  const figures = new Set();
  const started = Date.now();
  while (Date.now() - started < WATCH_MS) {
    figures.add(await textOf(driver, 'footer'));
    assert.equal((await driver.executeScript(FOCUS_STATE)).kept, true, `the card keeps the focus after ${Date.now() - started} ms`);
  }
  assert.ok(figures.size >= 3, `the download progressed: ${[...figures].join(' | ')}`);

  for (const width of [1100, 1440]) {
    const { columns } = await driver.executeScript(FOCUS_STATE);
    await driver.manage().window().setRect({ width, height: 900 });
    const after = await waitFor(
      async () => {
        const state = await driver.executeScript(FOCUS_STATE);
        return state.columns !== columns && state;
      },
      { what: `another column count at ${width} px` },
    );
    await screenshot(driver, `card-focus-${width}`);
    assert.deepEqual({ kept: after.kept, inView: after.inView }, { kept: true, inView: true }, `at ${width} px`);
  }

  await driver.actions().sendKeys(Key.ENTER).perform();
  await waitFor(async () => (await textOf(driver, 'main h1')) === GAME, { what: 'the game page from the focused card' });
  // The card went with the catalogue: the main area holds the focus, and Tab goes on inside it.
  const FOCUS_IN_MAIN = `const main = document.querySelector('main');
    return document.activeElement === main ? 'main' : main.contains(document.activeElement) ? 'inside' : document.activeElement.tagName;`;
  assert.equal(await driver.executeScript(FOCUS_IN_MAIN), 'main');
  await driver.actions().sendKeys(Key.TAB).perform();
  assert.equal(await driver.executeScript(FOCUS_IN_MAIN), 'inside');
});
