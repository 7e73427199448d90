// The catalogue's card grid in a real engine, with a list long enough to be drawn in part: the
// keyboard walks every game in order and the focus stays with its game through scrolls; a column
// count just under a boundary lays each row on one line; going back to it keeps the scroll offset.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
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

  it('lays each row on one line at a width just under a column boundary', async () => {
    const { context, page, errors } = await built.open(answers);
    // The catalogue's grid: six columns of 180 px and their gaps would take 1180 px.
    await page.addStyleTag({ content: 'main > div > div:last-child { width: 1179.6px }' });
    await page.getByRole('button', { name: 'Catalogue' }).click();
    const rows = () =>
      page.evaluate(() =>
        [...document.querySelectorAll('main [data-row]')].map((row) => {
          const tops = [...row.querySelectorAll('button')].map((card) => Math.round(card.getBoundingClientRect().top));
          return { cards: tops.length, lines: new Set(tops).size };
        }),
      );
    await expect
      .poll(async () => {
        const drawn = await rows();
        return drawn.length > 2 && drawn.slice(0, -1).every(({ cards, lines }) => cards === 5 && lines === 1);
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
