// A catalogue of 600 games in the real client, against the local fake store: the keyboard walks
// every card of a home row and of the catalogue's grid in order, however fast the keys come; a
// focused card keeps its game through scrolls and Enter opens it; a grid first drawn empty follows
// the scrolling once a search fills it; going back from a scrolled game page keeps the offset;
// a grid just under a column boundary lays five cards on each line.
import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { By, Key } from 'selenium-webdriver';

import { buttonByText, click, demoSeed, gameCard, launchClientOn, startFakeStore, textOf, waitFor } from '../harness/index.js';

const GAME_COUNT = 600;

// The demonstration games copied up to GAME_COUNT under new names, the first one's page made long.
async function writeLargeSeed(folder) {
  const seed = await demoSeed();
  const originals = seed.games;
  seed.games = Array.from({ length: GAME_COUNT }, (_, n) => {
    if (n < originals.length) return originals[n];
    const copy = structuredClone(originals[n % originals.length]);
    Object.assign(copy, {
      id: `00000000-0000-4000-8000-${n.toString(16).padStart(12, '0')}`,
      slug: `${copy.slug}-${n}`,
      title: `${copy.title} ${n}`,
      featured_rank: null,
    });
    delete copy.download;
    return copy;
  });
  seed.games[0].description = 'Une longue aventure. '.repeat(3000);
  const file = path.join(folder, 'seed.json');
  await writeFile(file, JSON.stringify(seed));
  return { file, games: seed.games };
}

const heading = (driver) => textOf(driver, 'main h1');
const scrollTop = (driver) => driver.executeScript('return document.querySelector("main").scrollTop');

// From now on the page notes the title of each game card that takes the focus (null for another
// element), forgetting those noted before.
const recordFocus = (driver) =>
  driver.executeScript(`
    if (!window.focusedCards) {
      document.addEventListener('focusin', (event) => {
        const card = event.target.closest('main button');
        window.focusedCards.push(card?.querySelector('span.truncate.font-semibold')?.textContent ?? null);
      });
    }
    window.focusedCards = [];`);
const focusedCards = (driver) => driver.executeScript('return window.focusedCards');
const focusedTitle = (driver) =>
  driver.executeScript(
    "return document.activeElement?.closest('main button')?.querySelector('span.truncate.font-semibold')?.textContent ?? null",
  );

async function pressTab(driver, times, { shift = false } = {}) {
  const keys = Array.from({ length: times }, () => Key.TAB);
  const actions = driver.actions();
  if (shift) actions.keyDown(Key.SHIFT);
  actions.sendKeys(...keys);
  if (shift) actions.keyUp(Key.SHIFT);
  await actions.perform();
}

// The number of game cards wholly inside the main area's visible part.
const cardsInView = (driver) =>
  driver.executeScript(`
    const area = document.querySelector('main').getBoundingClientRect();
    return [...document.querySelectorAll('main [role=listitem] button')].filter((card) => {
      const box = card.getBoundingClientRect();
      return box.height > 0 && box.top >= area.top && box.bottom <= area.bottom;
    }).length;`);

test('the keyboard, the scrolling and the columns of a large catalogue', async (t) => {
  const folder = await mkdtemp(path.join(os.tmpdir(), 'zumi-card-grid-'));
  t.after(() => rm(folder, { recursive: true, force: true }));
  const { file, games } = await writeLargeSeed(folder);
  const store = await startFakeStore(['--seed', file]);
  t.after(store.stop);
  const app = await launchClientOn(store);
  t.after(app.stop);
  const { driver } = app;
  await driver.manage().window().setRect({ width: 1100, height: 800 });
  const titles = games.map((game) => game.title);

  // "Nouveautés": the whole catalogue, newest first.
  const newest = [...titles].reverse();
  const firstNew = await waitFor(() => driver.findElement(gameCard(newest[0])).catch(() => null), { what: 'the home rows' });
  await recordFocus(driver);
  await driver.executeScript('arguments[0].focus()', firstNew);
  await pressTab(driver, 60);
  await pressTab(driver, 20, { shift: true });
  const walkedNew = newest.slice(0, 61);
  await waitFor(async () => (await focusedCards(driver)).length === 81, { what: 'the focus to move 80 times' });
  assert.deepEqual(await focusedCards(driver), [...walkedNew, ...walkedNew.slice(40, 60).reverse()]);

  // The catalogue, by popularity; games of the same popularity in catalogue order.
  await click(driver, buttonByText('Catalogue', '//header'), 'the catalogue tab');
  await waitFor(async () => (await textOf(driver, 'main h1 + p'))?.startsWith(`${GAME_COUNT} jeux`), { what: 'the catalogue' });
  const popular = games
    .map((game, place) => ({ title: game.title, popularity: game.popularity, place }))
    .sort((a, b) => b.popularity - a.popularity || a.place - b.place)
    .map((game) => game.title);
  await recordFocus(driver);
  await driver.executeScript('arguments[0].focus()', await driver.findElement(gameCard(popular[0])));
  await pressTab(driver, 120);
  await pressTab(driver, 20, { shift: true });
  const walked = popular.slice(0, 121);
  await waitFor(async () => (await focusedCards(driver)).length === 141, { what: 'the focus to move 140 times' });
  assert.deepEqual(await focusedCards(driver), [...walked, ...walked.slice(100, 120).reverse()]);

  // Scrolls of parts of a row, and far away: the focused card keeps its game, Enter opens it.
  const focused = popular[100];
  assert.equal(await focusedTitle(driver), focused);
  for (let step = 0; step < 60; step++) {
    await driver.executeScript('document.querySelector("main").scrollBy(0, arguments[0])', 40 + 2 * step);
    assert.equal(await focusedTitle(driver), focused);
  }
  await driver.actions().sendKeys(Key.ENTER).perform();
  await waitFor(async () => (await heading(driver)) === focused, { what: `the page of ${focused}` });

  // Back from a game page scrolled far down, the catalogue keeps the offset and draws its rows.
  await click(driver, buttonByText('Catalogue', '//header'), 'the catalogue tab');
  await click(driver, gameCard(titles[0]), `the card of ${titles[0]}`);
  await waitFor(async () => (await heading(driver)) === titles[0], { what: `the page of ${titles[0]}` });
  await driver.executeScript('document.querySelector("main").scrollTop = 2346');
  assert.equal(await scrollTop(driver), 2346);
  await click(driver, By.css('header button[aria-label="Retour"]'), 'the back button');
  await waitFor(async () => (await heading(driver)) === 'Catalogue', { what: 'the catalogue again' });
  assert.equal(await scrollTop(driver), 2346);
  await waitFor(async () => (await cardsInView(driver)) > 0, { what: 'the cards at the offset' });
  assert.equal(await scrollTop(driver), 2346);

  // A search that finds nothing, then one that finds games, in the same catalogue view.
  const box = await driver.findElement(By.css('[role=combobox]'));
  await click(driver, box, 'the search box');
  await box.sendKeys('zzzzzzzz', Key.ENTER);
  await waitFor(async () => (await textOf(driver, 'main p.text-center')) === 'Aucun jeu ne correspond à ta recherche.', {
    what: 'the empty search',
  });
  await click(driver, box, 'the search box');
  await driver.executeScript('arguments[0].select()', box);
  await box.sendKeys('Lemur', Key.ENTER);
  await waitFor(async () => (await cardsInView(driver)) > 0, { what: 'the games found' });
  const found = await driver.executeScript("return document.querySelector('main [role=listitem]')?.getAttribute('aria-setsize')");
  assert.ok(Number(found) >= 40, `only ${found} games found`);
  await driver.executeScript('const area = document.querySelector("main"); area.scrollTop = area.scrollHeight / 2');
  await waitFor(async () => (await cardsInView(driver)) > 0, { what: 'the cards halfway down the games found' });

  // Six columns of 180 px and their gaps take 1180 px: a grid just under that has five a row.
  await driver.manage().window().setRect({ width: 1440, height: 900 });
  await driver.executeScript(`
    const style = document.createElement('style');
    style.textContent = 'main [role=list] { width: 1179.6px }';
    document.head.append(style);`);
  // The number of cards on each line drawn, top to bottom, and the narrowest card.
  const lines = () =>
    driver.executeScript(`
      const cards = [...document.querySelectorAll('main [role=listitem]')].map((card) => card.getBoundingClientRect());
      const perLine = new Map();
      for (const card of cards) perLine.set(Math.round(card.top), (perLine.get(Math.round(card.top)) ?? 0) + 1);
      return { counts: [...perLine.values()], narrowest: Math.min(...cards.map((card) => card.width)) };`);
  await waitFor(
    async () => {
      const { counts, narrowest } = await lines();
      return counts.length > 2 && counts.slice(0, -1).every((count) => count === 5) && narrowest >= 180;
    },
    { what: 'five cards of at least 180 px on each line' },
  );
});
