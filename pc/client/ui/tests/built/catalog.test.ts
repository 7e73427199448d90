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

declare global {
  interface Window {
    catalogUpdates: number;
  }
}

/** Counts "catalog-updated" from the next load on, then reloads the page. */
async function reloadCountingUpdates(page: Page): Promise<void> {
  await page.context().addInitScript(() => {
    window.catalogUpdates = 0;
    window.addEventListener('catalog-updated', () => window.catalogUpdates++);
  });
  await page.reload();
}

const cached = (page: Page) => page.evaluate((key) => localStorage.getItem(key), cacheKey);
const listGamesCalls = (page: Page) =>
  page.evaluate(() => window.__fakeShell.calls.filter((call) => call.cmd === 'list_games').length);

describe('catalogue at start-up', () => {
  it('replaces the shown list with the answer of list_games and caches it', async () => {
    const { context, page, blocked, errors } = await built.open({
      list_games: { result: serverList },
    });
    await expect.poll(() => cached(page)).toBe(JSON.stringify(serverList));

    // A start from a cached empty list: the answer replaces it, and the page hears of it once.
    await page.evaluate((key) => localStorage.setItem(key, '[]'), cacheKey);
    await reloadCountingUpdates(page);
    await expect.poll(() => page.evaluate(() => window.catalogUpdates)).toBe(1);
    expect(await cached(page)).toBe(JSON.stringify(serverList));
    expect(await listGamesCalls(page)).toBe(1);
    expect(blocked).toEqual([]);
    expect(errors).toEqual([]);
    await context.close();
  });

  it.each([
    ['a rejection', { error: 'api_unreachable' }, 'api_unreachable'],
    ['an answer that does not map', { result: [summary({ updated: 'bientôt' })] }, 'RangeError'],
  ])('keeps the cached list on %s', async (_, answer, reason) => {
    const { context, page, errors } = await built.open({ list_games: answer });
    await page.evaluate(
      ({ key, list }) => localStorage.setItem(key, list),
      { key: cacheKey, list: JSON.stringify(serverList) },
    );

    const warning = page.waitForEvent('console', (message) => message.type() === 'warning');
    await reloadCountingUpdates(page);
    expect((await warning).text()).toMatch(new RegExp(`^Catalogue en ligne indisponible : .*${reason}`));
    expect(await page.evaluate(() => window.catalogUpdates)).toBe(0);
    expect(await cached(page)).toBe(JSON.stringify(serverList));
    expect(errors).toEqual([]);
    await context.close();
  });
});
