import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { summary } from '../support/summary';
import { builtPage } from './harness';

const built = builtPage();

const cacheKey = 'zumi-remote-games-v2';
const serverList = [
  summary({ slug: 'zebu-run', genres: ['Course'], updated: '2026-09-12' }),
  summary({ slug: 'vanilla-farm', featured_rank: 1 }),
];

const store = { installed_games: { result: [] }, account_me: { result: null } };

const cached = (page: Page) => page.evaluate((key) => localStorage.getItem(key), cacheKey);
const callCount = (page: Page, cmd: string) =>
  page.evaluate((name) => window.__fakeShell.calls.filter((call) => call.cmd === name).length, cmd);

describe('catalogue at start-up', () => {
  it('replaces the shown list with the answer of list_games and caches it', async () => {
    const answers = { ...store, list_games: { result: serverList } };
    const { context, page, blocked, errors } = await built.open(answers);
    await expect.poll(() => cached(page)).toBe(JSON.stringify(serverList));
    await context.close();

    // A start from a cached empty list: the answer, arriving after the store started, replaces
    // it, and the store hears of it once, asking again which games are installed.
    const again = await built.open(answers, { hold: ['list_games'] });
    await again.page.evaluate((key) => localStorage.setItem(key, '[]'), cacheKey);
    await again.page.reload();
    await expect.poll(() => callCount(again.page, 'installed_games')).toBe(1);
    await again.page.evaluate(() => window.__fakeShell.release('list_games'));
    await expect.poll(() => callCount(again.page, 'installed_games')).toBe(2);
    expect(await cached(again.page)).toBe(JSON.stringify(serverList));
    expect(await callCount(again.page, 'list_games')).toBe(1);
    expect([...blocked, ...again.blocked]).toEqual([]);
    expect([...errors, ...again.errors]).toEqual([]);
    await again.context.close();
  });

  it.each([
    ['a rejection', { error: 'api_unreachable' }, 'api_unreachable'],
    ['an answer that does not map', { result: [summary({ updated: 'bientôt' })] }, 'RangeError'],
  ])('keeps the cached list on %s', async (_, answer, reason) => {
    const { context, page, errors } = await built.open({ ...store, list_games: answer });
    await page.evaluate(
      ({ key, list }) => localStorage.setItem(key, list),
      { key: cacheKey, list: JSON.stringify(serverList) },
    );

    const warning = page.waitForEvent('console', (message) => message.type() === 'warning');
    await page.reload();
    expect((await warning).text()).toMatch(new RegExp(`^Catalogue en ligne indisponible : .*${reason}`));
    expect(await callCount(page, 'installed_games')).toBe(1);
    expect(await cached(page)).toBe(JSON.stringify(serverList));
    expect(errors).toEqual([]);
    await context.close();
  });
});

describe('prices in the catalogue grid', () => {
  it('keep each amount on one line at the window’s minimum width', async () => {
    const { context, page, errors } = await built.open({ ...store, list_games: { error: 'api_unreachable' } });
    await page.setViewportSize({ width: 1100, height: 800 });
    await page.getByRole('button', { name: 'Catalogue' }).click();
    await page.locator('main s').first().waitFor();

    const pieces = await page.evaluate(() =>
      [...document.querySelectorAll('main s')].flatMap((struck) =>
        [...struck.parentElement!.children].map((piece) => {
          const range = document.createRange();
          range.selectNodeContents(piece);
          const lines = new Set([...range.getClientRects()].map((rect) => Math.round(rect.top))).size;
          return { text: piece.textContent, lines };
        }),
      ),
    );
    expect(pieces.length).toBeGreaterThan(0);
    expect(pieces.filter((piece) => piece.lines !== 1)).toEqual([]);
    expect(errors).toEqual([]);
    await context.close();
  });
});
