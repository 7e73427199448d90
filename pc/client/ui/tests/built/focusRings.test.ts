// The focus outline drawn whole where the frame or a scrolling row would cut it: a home row's
// first card inside its scroll box, the window's "Fermer" button at the window's edge, a
// catalogue card that the focus scrolls to the main area's bottom edge, above the download bar.
import { describe, expect, it } from 'vitest';
import { summary } from '../support/summary';
import { builtPage } from './harness';

const built = builtPage();

// More than a page of cards, so that the row's "Suivant" takes the focus.
const games = Array.from({ length: 8 }, (_, n) => summary({ slug: `jeu-${n}`, title: `Jeu ${n}` }));

/** The focused element's outline and the part of the window that shows it. */
const outlineAndShown = () => {
  const element = document.activeElement as HTMLElement;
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
};

type Drawn = ReturnType<typeof outlineAndShown>;
const expectWhole = (drawn: Drawn) => {
  expect(drawn.ring).toBe(true);
  expect(drawn.outline.left).toBeGreaterThanOrEqual(drawn.shown.left);
  expect(drawn.outline.top).toBeGreaterThanOrEqual(drawn.shown.top);
  expect(drawn.outline.right).toBeLessThanOrEqual(drawn.shown.right);
  expect(drawn.outline.bottom).toBeLessThanOrEqual(drawn.shown.bottom);
};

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

    // Away from the main area's edges, which the case below covers.
    await page.evaluate(() =>
      (document.activeElement as HTMLElement).scrollIntoView({ block: 'center', inline: 'nearest', behavior: 'instant' }),
    );
    const drawn = await page.evaluate(outlineAndShown);

    expect(drawn.name).toContain(focused);
    expectWhole(drawn);
    expect(errors).toEqual([]);
    await context.close();
  });
});

describe('a catalogue card that Tab brings to the bottom edge of the main area', () => {
  it('shows its outline whole, above the download bar', async () => {
    const catalogue = Array.from({ length: 30 }, (_, n) => summary({ slug: `jeu-${n}`, title: `Jeu ${n}` }));
    const { context, page, errors } = await built.open({
      installed_games: { result: [] },
      account_me: { result: null },
      list_games: { result: catalogue },
    });
    await page.getByRole('button', { name: 'Catalogue' }).first().click();
    await expect.poll(() => page.locator('main [role=listitem]').count()).toBeGreaterThan(12);
    // The first card whose bottom lies below the area's bottom edge, scrolled to show only its
    // top; the Tab stop before it takes the focus without scrolling, then Tab goes on to it.
    const target = await page.evaluate(() => {
      const main = document.querySelector('main')!;
      const cards = [...main.querySelectorAll<HTMLElement>('[role=listitem] button')];
      const edge = main.getBoundingClientRect().bottom;
      const card = cards.find((one) => one.getBoundingClientRect().bottom > edge)!;
      main.scrollTop += card.getBoundingClientRect().top + 40 - edge;
      const stops = [...main.querySelectorAll<HTMLElement>('button, a[href], input, select')];
      stops[stops.indexOf(card) - 1]!.focus({ preventScroll: true });
      return card.getAttribute('aria-label') ?? card.textContent;
    });
    await page.keyboard.press('Tab');
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('aria-label') ?? document.activeElement?.textContent)).toBe(target);

    const drawn = await page.evaluate(outlineAndShown);
    const barTop = await page.evaluate(() => document.querySelector('footer')!.getBoundingClientRect().top);
    expectWhole(drawn);
    expect(drawn.outline.bottom).toBeLessThanOrEqual(barTop);
    expect(errors).toEqual([]);
    await context.close();
  });
});
