// The catalogue's card grid in a real engine, with a list long enough to be drawn in part: the
// keyboard walks every game in order and the focus stays with its game through scrolls, a new
// answer of the store and a change of column count; a column count just under a boundary lays
// each row on one line; going back to it keeps the scroll offset.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { placeholderCatalog } from '../../src/catalog/placeholderCatalog';
import { summary } from '../support/summary';
import { focusedTitles, recordFocus } from './focus';
import { builtPage } from './harness';

const built = builtPage();

const gameCount = 300;
const games = Array.from({ length: gameCount }, (_, n) =>
  summary({
    id: `00000000-0000-4000-8000-${n.toString(16).padStart(12, '0')}`,
    slug: `jeu-${n}`,
    title: `Jeu ${n}`,
    popularity: gameCount - n,
    // The first game's page is long enough to scroll far down.
    description: n === 0 ? 'Une longue histoire. '.repeat(2000) : '',
  }),
);
const answers = { installed_games: { result: [] }, account_me: { result: null }, list_games: { result: games } };

async function openCatalogue(width: number) {
  const opened = await built.open(answers);
  await opened.page.setViewportSize({ width, height: 800 });
  await opened.page.getByRole('button', { name: 'Catalogue' }).click();
  await opened.page.getByText(`${gameCount} jeux PC`).waitFor();
  return opened;
}

/** The title of the card holding the focus, or null. */
const focusedTitle = (page: Page) =>
  page.evaluate(() => document.activeElement?.closest('main button')?.querySelector('span.truncate.font-semibold')?.textContent ?? null);

/** Whether the focused element lies wholly inside the main area's visible part. */
const focusedInView = (page: Page) =>
  page.evaluate(() => {
    const area = document.querySelector('main')!.getBoundingClientRect();
    const box = document.activeElement!.getBoundingClientRect();
    return box.height > 0 && box.top >= area.top && box.bottom <= area.bottom;
  });
const columnCount = (page: Page) =>
  page.evaluate(() => getComputedStyle(document.querySelector('main [role=list]')!).gridTemplateColumns.split(' ').length);

const mainArea = (page: Page) => page.locator('main');
const card = (page: Page, title: string) => page.locator('main button').filter({ has: page.getByText(title, { exact: true }) });

describe('the catalogue grid', () => {
  it('walks every game in order with Tab and Shift+Tab, keeping the focused game through scrolls', async () => {
    const { context, page, errors } = await openCatalogue(1100);
    await recordFocus(page);
    await card(page, 'Jeu 0').focus();
    for (let n = 0; n < 119; n++) await page.keyboard.press('Tab');
    for (let n = 0; n < 19; n++) await page.keyboard.press('Shift+Tab');
    const walked = games.slice(0, 120).map((game) => game.title);
    expect(await focusedTitles(page)).toEqual([...walked, ...walked.slice(100, 119).reverse()]);

    // Scrolls of parts of a row, then away from the focused card: it keeps its game.
    await page.mouse.move(600, 400);
    for (let step = 0; step < 40; step++) {
      await page.mouse.wheel(0, 40 + 3 * step);
      expect(await focusedTitle(page)).toBe('Jeu 100');
    }
    await mainArea(page).evaluate((area) => (area.scrollTop = 0));
    await page.keyboard.press('Tab');
    expect(await focusedTitle(page)).toBe('Jeu 101');
    await page.keyboard.press('Enter');
    await expect.poll(() => page.locator('main h1').textContent()).toBe('Jeu 101');
    expect(errors).toEqual([]);
    await context.close();
  });

  it.each([
    [1100, 1440],
    [1440, 1100],
  ])('keeps the focused game through a new answer of the store and a change of column count, from %i px to %i px', async (width, nextWidth) => {
    const { context, page, errors } = await built.open(answers, { hold: ['list_games'] });
    await page.setViewportSize({ width, height: 800 });
    await page.getByRole('button', { name: 'Catalogue' }).click();
    // The compiled-in list, until the store answers.
    const first = page.locator('main [role=listitem] button').first();
    await first.waitFor();
    const title = (await first.locator('span.truncate.font-semibold').textContent())!;
    await first.focus();
    const columns = await columnCount(page);

    // The answer holds that game two hundred places further, below the visible part.
    const game = placeholderCatalog.find((demo) => demo.title === title)!;
    const answer = [...games.slice(0, 200), { ...game, popularity: games[199]!.popularity }, ...games.slice(200)];
    await page.evaluate((list) => window.__fakeShell.release('list_games', { result: list }), answer);
    await page.getByText(`${gameCount + 1} jeux PC`).waitFor();
    await expect.poll(() => focusedTitle(page)).toBe(title);
    await expect.poll(() => focusedInView(page)).toBe(true);

    await page.setViewportSize({ width: nextWidth, height: 800 });
    await expect.poll(() => columnCount(page)).not.toBe(columns);
    await expect.poll(() => focusedInView(page)).toBe(true);
    expect(await focusedTitle(page)).toBe(title);
    await page.keyboard.press('Enter');
    await expect.poll(() => page.locator('main h1').textContent()).toBe(title);
    expect(errors).toEqual([]);
    await context.close();
  });

  it('lays five cards of at least 180 px on each line at a width just under the boundary of six', async () => {
    const { context, page, errors } = await built.open(answers);
    // The catalogue's grid: six columns of 180 px and their gaps would take 1180 px.
    await page.addStyleTag({ content: 'main > div > div:last-child { width: 1179.6px }' });
    await page.getByRole('button', { name: 'Catalogue' }).click();
    // The number of cards on each line drawn, top to bottom, and the narrowest card.
    const lines = () =>
      page.evaluate(() => {
        const cards = [...document.querySelectorAll('main [role=listitem]')].map((card) => card.getBoundingClientRect());
        const perLine = new Map<number, number>();
        for (const card of cards) perLine.set(Math.round(card.top), (perLine.get(Math.round(card.top)) ?? 0) + 1);
        return { counts: [...perLine.values()], narrowest: Math.min(...cards.map((card) => card.width)) };
      });
    await expect
      .poll(async () => {
        const { counts, narrowest } = await lines();
        return counts.length > 2 && counts.slice(0, -1).every((count) => count === 5) && narrowest >= 180;
      })
      .toBe(true);
    expect(errors).toEqual([]);
    await context.close();
  });

  it('keeps the scroll offset of the game page on going back to it', async () => {
    const { context, page, errors } = await openCatalogue(1440);
    await card(page, 'Jeu 0').click();
    await expect.poll(() => page.locator('main h1').textContent()).toBe('Jeu 0');
    const offset = 2346;
    await mainArea(page).evaluate((area, top) => (area.scrollTop = top), offset);
    expect(await mainArea(page).evaluate((area) => area.scrollTop)).toBe(offset);

    await page.getByRole('button', { name: 'Retour' }).click();
    await page.getByText(`${gameCount} jeux PC`).waitFor();
    expect(await mainArea(page).evaluate((area) => area.scrollTop)).toBe(offset);
    // The rows for that offset are drawn.
    const cardsInView = () =>
      page.evaluate(() => {
        const area = document.querySelector('main')!.getBoundingClientRect();
        return [...document.querySelectorAll('main button')].filter((card) => {
          const box = card.getBoundingClientRect();
          return box.height > 0 && box.top >= area.top && box.bottom <= area.bottom;
        }).length;
      });
    await expect.poll(cardsInView).toBeGreaterThan(0);
    expect(await mainArea(page).evaluate((area) => area.scrollTop)).toBe(offset);
    expect(errors).toEqual([]);
    await context.close();
  });
});
