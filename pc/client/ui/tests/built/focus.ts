// Follows the focus through the game cards as the page moves it, however fast the keys come.
import type { Page } from 'playwright-core';

/** From now on, the page notes the title of each game card that takes the focus. */
export const recordFocus = (page: Page) =>
  page.evaluate(() => {
    const titles: (string | null)[] = [];
    (window as unknown as { focusedTitles: typeof titles }).focusedTitles = titles;
    document.addEventListener('focusin', (event) => {
      const card = (event.target as Element).closest('main button');
      titles.push(card?.querySelector('span.truncate.font-semibold')?.textContent ?? null);
    });
  });

/** The titles noted since `recordFocus`; null for a focused element that is not a game card. */
export const focusedTitles = (page: Page) =>
  page.evaluate(() => (window as unknown as { focusedTitles: (string | null)[] }).focusedTitles);
