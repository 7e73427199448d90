import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { summary } from '../support/summary';
import { builtPage } from './harness';

const built = builtPage();

const stateKey = 'zumi-store-state-v2';
const catalogKey = 'zumi-remote-games-v2';
const saved = (page: Page) => page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? 'null'), stateKey);

/** Puts the given texts into storage, then starts the page again on them. */
async function restartWith(page: Page, items: Record<string, string>): Promise<void> {
  await page.evaluate((entries) => {
    localStorage.clear();
    for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
  }, items);
  await page.reload();
  await page.locator('#root main').waitFor();
}

describe('the saved state in the page', () => {
  it('drops games that a cached server catalogue lacks and writes the result back at once', async () => {
    const { context, page, errors } = await built.open(null);
    await restartWith(page, {
      [catalogKey]: JSON.stringify([summary({ slug: 'zebu-run' })]),
      [stateKey]: JSON.stringify({ owned: ['zebu-run', 'gone'], wishlist: ['gone'], installed: 'broken' }),
    });
    await expect.poll(() => saved(page)).toEqual({ owned: ['zebu-run'], installed: {}, downloads: [], wishlist: [] });
    expect(errors).toEqual([]);
    await context.close();
  });

  it('keeps real games beside the demonstration list, and runs a simulated download on', async () => {
    const { context, page, errors } = await built.open(null);
    await restartWith(page, {
      [stateKey]: JSON.stringify({
        owned: ['real-game'],
        downloads: [{ slug: 'baobab-legends', doneMb: 0, paused: false, speed: 0 }],
      }),
    });
    await expect.poll(async () => (await saved(page)).downloads[0].doneMb).toBeGreaterThan(0);
    expect((await saved(page)).owned).toEqual(['real-game']);
    expect(errors).toEqual([]);
    await context.close();
  });
});
