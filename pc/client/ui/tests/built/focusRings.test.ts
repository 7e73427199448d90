// The focus outline drawn whole where the frame or a scrolling row would cut it: a home row's
// first card inside its scroll box, the window's "Fermer" button at the window's edge.
import { describe, expect, it } from 'vitest';
import { summary } from '../support/summary';
import { builtPage } from './harness';

const built = builtPage();

// More than a page of cards, so that the row's "Suivant" takes the focus.
const games = Array.from({ length: 8 }, (_, n) => summary({ slug: `jeu-${n}`, title: `Jeu ${n}` }));

describe('the focus outline', () => {
  it.each([
    ["a home row's first card", 'Suivant', 'Jeu 7'],
    ["the window's close button", 'Agrandir', 'Fermer'],
  ])('of %s is drawn whole', async (_, before, focused) => {
    const { context, page, errors } = await built.open({
      installed_games: { result: [] },
      account_me: { result: null },
      list_games: { result: games },
    });
    await page.getByRole('button', { name: before }).first().focus();
    await page.keyboard.press('Tab');

    const drawn = await page.evaluate(() => {
      const element = document.activeElement as HTMLElement;
      // Away from the main area's edges, which a card scrolled to the edge meets like any box.
      element.scrollIntoView({ block: 'center', inline: 'nearest', behavior: 'instant' });
      const style = getComputedStyle(element);
      const spread = parseFloat(style.outlineOffset) + parseFloat(style.outlineWidth);
      const box = element.getBoundingClientRect();
      const outline = { left: box.left - spread, top: box.top - spread, right: box.right + spread, bottom: box.bottom + spread };
      // What shows of it: the window, narrowed by every ancestor that clips its overflow.
      const shown = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
      for (let clipper = element.parentElement; clipper; clipper = clipper.parentElement) {
        const { overflowX, overflowY } = getComputedStyle(clipper);
        if (overflowX === 'visible' && overflowY === 'visible') continue;
        const clip = clipper.getBoundingClientRect();
        shown.left = Math.max(shown.left, clip.left);
        shown.top = Math.max(shown.top, clip.top);
        shown.right = Math.min(shown.right, clip.right);
        shown.bottom = Math.min(shown.bottom, clip.bottom);
      }
      return { name: element.getAttribute('aria-label') ?? element.textContent, ring: element.matches(':focus-visible'), outline, shown };
    });

    expect(drawn.name).toContain(focused);
    expect(drawn.ring).toBe(true);
    expect(drawn.outline.left).toBeGreaterThanOrEqual(drawn.shown.left);
    expect(drawn.outline.top).toBeGreaterThanOrEqual(drawn.shown.top);
    expect(drawn.outline.right).toBeLessThanOrEqual(drawn.shown.right);
    expect(drawn.outline.bottom).toBeLessThanOrEqual(drawn.shown.bottom);
    expect(errors).toEqual([]);
    await context.close();
  });
});
