import { act, cleanup, fireEvent } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cardTitles } from '../../tests/support/cards';
import { renderWithStore } from '../../tests/support/render';
import type { TestStore } from '../../tests/support/store';
import { summary } from '../../tests/support/summary';
import { toCatalogGame } from '../catalog/catalogGame';
import { useStore } from '../store/StoreProvider';
import { CardGrid } from './CardGrid';
import { gridWindow } from './gridWindow';

describe('the rows of a card grid that are drawn', () => {
  // Rows 100 px high, 32 px apart: row n spans from 132·n to 132·n + 100.
  const tall = () => 100;
  it.each([
    ['at the top', 10, 0, 250, { first: 0, end: 2, above: 0, below: 8 * 132 }],
    ['scrolled past two rows', 10, 264, 500, { first: 2, end: 4, above: 264, below: 6 * 132 }],
    ['in a gap: the next row', 10, 110, 120, { first: 0, end: 1, above: 0, below: 9 * 132 }],
    ['past the end: the last row', 10, 5000, 6000, { first: 9, end: 10, above: 9 * 132, below: 0 }],
    ['a single row', 1, 0, 800, { first: 0, end: 1, above: 0, below: 0 }],
  ])('%s', (_, rows, top, bottom, expected) => {
    expect(gridWindow(rows, tall, top, bottom)).toEqual(expected);
  });

  it('adds the known height of each row above and below', () => {
    const heights = [50, 150, 100, 70];
    expect(gridWindow(4, (row) => heights[row]!, 190, 200)).toEqual({ first: 1, end: 2, above: 82, below: 32 + 100 + 32 + 70 });
  });
});

// A laid-out page, as an engine would give it: the scrolling area 800 px high, the grid 1100 px
// wide (five columns), each row of cards 330 px high, the grid at the area's top.
const areaHeight = 800;
const rowHeight = 330;
let running: TestStore;
beforeEach(() => {
  vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(1100);
  vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(areaHeight);
  vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockImplementation(function (this: HTMLElement) {
    return this.dataset.row === undefined ? 0 : rowHeight;
  });
  vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (this: Element) {
    const area = this.closest('main')!;
    return new DOMRect(0, this === area ? 0 : -area.scrollTop, 1100, 0);
  });
});
afterEach(() => {
  cleanup();
  running?.stop();
  vi.restoreAllMocks();
});

function Scrolling({ games }: { games: ReturnType<typeof toCatalogGame>[] }) {
  const { scrollRef } = useStore();
  return (
    <main ref={scrollRef}>
      <CardGrid games={games} emptyLabel="" />
    </main>
  );
}

describe('a grid of 3,000 games', () => {
  const games = Array.from({ length: 3000 }, (_, i) =>
    toCatalogGame(summary({ slug: `game-${i}`, title: `Game ${i}`, cover_url: `https://pictures.test/game-${i}.webp` })),
  );
  const area = () => document.querySelector('main')!;
  const grid = () => area().firstElementChild as HTMLElement;
  const scrollTo = (top: number) => {
    area().scrollTop = top;
    act(() => void fireEvent.scroll(area()));
  };
  const fullHeight = 600 * rowHeight + 599 * 32;

  it('draws only the rows within a screen of the visible part, and stands in for the others', () => {
    running = renderWithStore(<Scrolling games={games} />, { answers: null }).running;
    const titles = cardTitles();
    expect(titles[0]).toBe('Game 0');
    expect(titles.length).toBeLessThanOrEqual(5 * 10);
    const drawnHeight = () =>
      parseFloat(grid().style.paddingTop) + parseFloat(grid().style.paddingBottom) + grid().children.length * (rowHeight + 32) - 32;
    expect(drawnHeight()).toBe(fullHeight);

    scrollTo(fullHeight - areaHeight);
    expect(cardTitles().at(-1)).toBe('Game 2999');
    expect(cardTitles().length).toBeLessThanOrEqual(5 * 10);
    expect(drawnHeight()).toBe(fullHeight);

    scrollTo(300 * (rowHeight + 32));
    expect(cardTitles()).toContain('Game 1500');
    expect(cardTitles()).not.toContain('Game 0');
  });

  it('draws the rows that come into view on the cards of those that left, each with its own picture', () => {
    running = renderWithStore(<Scrolling games={games} />, { answers: null }).running;
    const cards = () => [...grid().querySelectorAll('button')];
    const pictures = () => [...grid().querySelectorAll('img')];
    const titleOf = (card: HTMLElement) => cardTitles(card)[0] ?? null;
    scrollTo(10 * (rowHeight + 32));
    const before = { cards: cards(), pictures: pictures(), titles: cardTitles() };

    scrollTo(11 * (rowHeight + 32));
    const titles = cardTitles();
    expect(titles).not.toEqual(before.titles);
    expect(new Set(cards())).toEqual(new Set(before.cards));
    for (const card of cards()) {
      const title = titleOf(card)!;
      expect(card.querySelector('img')!.getAttribute('src')).toBe(`https://pictures.test/game-${title.slice(5)}.webp`);
    }
    const shownBefore = new Set(before.titles);
    const arrived = cards().filter((card) => !shownBefore.has(titleOf(card)));
    expect(arrived).toHaveLength(5);
    for (const card of arrived) expect(before.pictures).not.toContain(card.querySelector('img'));
  });

  it('lets the focus go with a card whose row leaves the window, not to the game drawn on it next', () => {
    running = renderWithStore(<Scrolling games={games} />, { answers: null }).running;
    scrollTo(10 * (rowHeight + 32));
    const focused = [...grid().querySelectorAll('button')].find((card) => card.textContent?.includes('Game 50'))!;
    focused.focus();
    scrollTo(11 * (rowHeight + 32));
    expect(document.activeElement).toBe(focused);

    scrollTo(20 * (rowHeight + 32));
    expect(document.activeElement).toBe(document.body);
  });
});
