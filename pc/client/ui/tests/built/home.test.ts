// The home view in a real engine: the carousel's slide left fades out under the new slide's
// shades, text and buttons; the rows with a large catalogue draw a few pages of cards around what
// is visible, while their width, page count and last card stay those of the whole row, and the
// keyboard walks every card of a row.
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
    title: `Jeu numéro ${n}`,
  }),
);

describe('a home row of the whole catalogue', () => {
  it('draws the cards near its visible page and keeps its pages', async () => {
    const { context, page, errors } = await built.open({
      installed_games: { result: [] },
      account_me: { result: null },
      list_games: { result: games },
    });
    // Six cards a page at 1440 px, and the gaps of the whole row spill onto one more page.
    const pages = gameCount / 6 + 1;
    const row = page.locator('section', { has: page.getByRole('heading', { name: 'Nouveautés' }) });
    await row.getByText(`1 sur ${pages}`).waitFor();
    const track = row.locator('.scroll-row');
    const titles = () => track.evaluate((element) => [...element.querySelectorAll('button')].map((card) => card.textContent ?? ''));

    // Besides those, the first and the last card, where the keyboard enters the row.
    const first = await titles();
    expect(first.length).toBeGreaterThanOrEqual(6);
    expect(first.length).toBeLessThanOrEqual(19);
    expect(first[0]).toContain('Jeu numéro 299');
    expect(first.at(-1)).toContain('Jeu numéro 0');
    expect(first.some((title) => title.includes('Jeu numéro 285'))).toBe(false);

    await row.getByRole('button', { name: 'Suivant' }).click();
    await row.getByText(`2 sur ${pages}`).waitFor();
    await row.getByText('Jeu numéro 285').waitFor();

    // At once: the row scrolls smoothly, and a box read during the motion is not the end's.
    await track.evaluate((element) => element.scrollTo({ left: element.scrollWidth, behavior: 'instant' }));
    await row.getByText(`${pages} sur ${pages}`).waitFor();
    await expect.poll(async () => (await titles()).at(-1)).toContain('Jeu numéro 0');
    const last = await titles();
    expect(last.length).toBeLessThanOrEqual(19);
    expect(last[0]).toContain('Jeu numéro 299');
    expect(last.some((title) => title.includes('Jeu numéro 150'))).toBe(false);
    // The last card ends where the scrolled track's content ends, before its padding.
    const edges = await track.evaluate((element) => ({
      card: element.querySelector('div:has(> button):last-of-type')!.getBoundingClientRect().right,
      track: element.getBoundingClientRect().right - parseFloat(getComputedStyle(element).paddingRight),
    }));
    expect(Math.abs(edges.card - edges.track)).toBeLessThanOrEqual(1);
    expect(errors).toEqual([]);
    await context.close();
  });
});

describe('a home row walked with the keyboard', () => {
  it('reaches every card in order with Tab and Shift+Tab pressed at once', async () => {
    const { context, page, errors } = await built.open({
      installed_games: { result: [] },
      account_me: { result: null },
      list_games: { result: games },
    });
    const row = page.locator('section', { has: page.getByRole('heading', { name: 'Nouveautés' }) });
    await row.getByText('Jeu numéro 299', { exact: true }).waitFor();
    await recordFocus(page);
    await row.locator('button').filter({ has: page.getByText('Jeu numéro 299', { exact: true }) }).focus();
    for (let n = 0; n < 60; n++) await page.keyboard.press('Tab');
    for (let n = 0; n < 20; n++) await page.keyboard.press('Shift+Tab');
    const walked = Array.from({ length: 61 }, (_, n) => `Jeu numéro ${299 - n}`);
    expect(await focusedTitles(page)).toEqual([...walked, ...walked.slice(40, 60).reverse()]);
    expect(errors).toEqual([]);
    await context.close();
  });
});

describe('the home carousel while a slide fades out', () => {
  it('keeps the new slide text, buttons and thumbnails above the picture left', async () => {
    const { context, page, errors } = await built.open(null);
    const carousel = page.locator('section[aria-roledescription="carousel"]');
    // The last thumbnail: a slide other than the first, shown at once.
    await carousel.locator('button[aria-label]').last().click();
    // The picture left is still there, fading out over a second.
    await expect.poll(() => carousel.locator(':scope > img').count()).toBe(2);
    const hits = await carousel.evaluate((section) =>
      [...section.querySelectorAll('h2, button')].map((target) => {
        const box = target.getBoundingClientRect();
        const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
        return hit !== null && (target === hit || target.contains(hit));
      }),
    );
    expect(hits.length).toBeGreaterThan(3);
    expect(hits).not.toContain(false);
    expect(errors).toEqual([]);
    await context.close();
  });
});
