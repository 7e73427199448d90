// Amounts in the engine's own layout at the window's minimum width: the home carousel's buy button
// and the account menu's balance keep each amount on one line, where the space left beside them
// would otherwise break it before its currency.
import type { Locator } from 'playwright-core';
import { expect, it } from 'vitest';
import { placeholderCatalog } from '../../src/catalog/placeholderCatalog';
import { motionsEnded } from '../support/motion.js';
import { testUser } from '../support/user';
import { builtPage } from './harness';

const built = builtPage();

// The demonstration games, each for sale at 35 000 Ar and downloadable, so that each slide offers
// to buy it.
const games = placeholderCatalog.map((game) => ({
  ...game,
  price_mga: 35_000,
  old_price_mga: null,
  demo: false,
  download: { url: `https://cdn.example/${game.slug}.zip`, size: 1000, sha256: 'ab12', installed_size: 2000, launch: 'game.exe', mirrors: [] },
}));

const answers = {
  installed_games: { result: [] },
  list_games: { result: games },
  // A balance long enough to fill the menu's line beside its label.
  account_me: { result: testUser('Rova', 9_000_000_000_000_000) },
  account_library: { result: [] },
  account_wishlist_sync: { result: [] },
  account_notifications: { result: { items: [], unread: 0 } },
  friends_api: { result: { friends: [], incoming: [], outgoing: [], blocked: [] } },
};

/** The most lines a text inside the element takes. */
async function lines(element: Locator) {
  await element.evaluate(motionsEnded);
  return element.evaluate((shown) => {
    const texts = document.createTreeWalker(shown, NodeFilter.SHOW_TEXT);
    let most = 0;
    for (let text = texts.nextNode(); text; text = texts.nextNode()) {
      const range = document.createRange();
      range.selectNodeContents(text);
      most = Math.max(most, new Set([...range.getClientRects()].map((rect) => Math.round(rect.top))).size);
    }
    return most;
  });
}

it('keeps the buy button and the balance on one line at 1,100 px', async () => {
  const { context, page, errors } = await built.open(answers);
  await page.setViewportSize({ width: 1100, height: 800 });

  const buy = page.locator('main section button', { hasText: /^Acheter · 35\s000 Ar$/ }).first();
  await buy.waitFor();
  expect(await lines(buy)).toBe(1);

  await page.locator('header [aria-haspopup=menu]').click();
  const balance = page.getByRole('menu').getByText(/^9(\s000){5} Ar$/);
  await balance.waitFor();
  expect(await lines(balance)).toBe(1);
  expect(errors).toEqual([]);
  await context.close();
});
