import { act, cleanup, fireEvent } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cardTitles } from '../../tests/support/cards';
import { renderWithStore } from '../../tests/support/render';
import type { TestStore } from '../../tests/support/store';
import { summary } from '../../tests/support/summary';
import { toCatalogGame, type CatalogGame } from '../catalog/catalogGame';
import { useStore } from '../store/StoreProvider';
import { CardGrid } from './CardGrid';
import { gridColumns, gridWindow, skippedSpace } from './gridWindow';

describe('the rows of a card grid near the visible span', () => {
  // Rows 100 px high, 32 px apart: row n spans from 132·n to 132·n + 100.
  const tall = () => 100;
  it.each([
    ['at the top', 10, 0, 250, { first: 0, end: 2 }],
    ['scrolled past two rows', 10, 264, 500, { first: 2, end: 4 }],
    ['in a gap: the next row', 10, 110, 120, { first: 0, end: 1 }],
    ['past the end: the last row', 10, 5000, 6000, { first: 9, end: 10 }],
    ['a single row', 1, 0, 800, { first: 0, end: 1 }],
  ])('%s', (_, rows, top, bottom, expected) => {
    expect(gridWindow(rows, tall, top, bottom)).toEqual(expected);
  });

  it('goes by the known height of each row, and stands in for rows skipped with their heights and gaps', () => {
    const heights = [50, 150, 100, 70];
    const height = (row: number) => heights[row]!;
    expect(gridWindow(4, height, 190, 200)).toEqual({ first: 1, end: 2 });
    expect(skippedSpace(height, 1, 3)).toBe(150 + 32 + 100);
    expect(skippedSpace(height, 3, 4)).toBe(70);
  });

  it.each([
    ['a column', 179.5, 1],
    ['the width of five', 980, 5],
    ['just under the width of six', 1179.6, 5],
    ['the width of six', 1180, 6],
  ])('fits %s', (_, width, columns) => {
    expect(gridColumns(width)).toBe(columns);
  });
});

// A laid-out page, as an engine would give it: the scrolling area 800 px high, the grid 1100 px
// wide (five columns) unless a test says otherwise, each card (and a row of them) 330 px high, the
// grid at the area's top.
const areaHeight = 800;
const rowHeight = 330;
let gridWidth = 1100;
let running: TestStore;
beforeEach(() => {
  gridWidth = 1100;
  vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockImplementation(() => Math.round(gridWidth));
  vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(areaHeight);
  vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockImplementation(function (this: HTMLElement) {
    return this.getAttribute('role') === 'listitem' || this.dataset.row !== undefined ? rowHeight : 0;
  });
  vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (this: Element) {
    const area = this.closest('main')!;
    return new DOMRect(0, this === area ? 0 : -area.scrollTop, gridWidth, 0);
  });
});
afterEach(() => {
  cleanup();
  running?.stop();
  vi.restoreAllMocks();
});

/** The grid in the scrolling area, given its games in a new array at every drawing, as a view that builds its list anew. */
function Scrolling({ games }: { games: CatalogGame[] }) {
  const { scrollRef } = useStore();
  return (
    <main ref={scrollRef}>
      <CardGrid games={[...games]} emptyLabel="Rien" />
    </main>
  );
}

const gameList = (count: number, first = 0) =>
  Array.from({ length: count }, (_, n) =>
    toCatalogGame(summary({ slug: `game-${first + n}`, title: `Game ${first + n}`, cover_url: `https://pictures.test/game-${first + n}.webp` })),
  );
const games = gameList(3000);
const area = () => document.querySelector('main')!;
const list = () => area().querySelector<HTMLElement>('[role=list]')!;
const scrollTo = (top: number) => {
  area().scrollTop = top;
  act(() => void fireEvent.scroll(area()));
};
const rowPitch = rowHeight + 32;
const fullHeight = 600 * rowHeight + 599 * 32;
/** The height the drawn rows of five and the boxes between them take, with the grid's gaps. */
const drawnHeight = () => {
  const children = [...list().children] as HTMLElement[];
  const items = children.filter((child) => child.getAttribute('role') === 'listitem');
  const rows = new Set(items.map((item) => Math.floor((Number(item.getAttribute('aria-posinset')) - 1) / 5))).size;
  const boxes = children.filter((child) => !items.includes(child));
  return rows * rowHeight + boxes.reduce((sum, box) => sum + parseFloat(box.style.height), 0) + (rows + boxes.length - 1) * 32;
};
const titleOf = (card: Element) => cardTitles(card)[0] ?? null;
const cards = () => [...list().querySelectorAll('button')];
const card = (title: string) => cards().find((button) => titleOf(button) === title);
const focusedTitle = () => (document.activeElement?.closest('main button') ? titleOf(document.activeElement) : null);

describe('a grid of 3,000 games', () => {
  it('draws the rows within a screen of the visible part, the first and the last, and stands in for the others', () => {
    running = renderWithStore(<Scrolling games={games} />, { answers: null }).running;
    let titles = cardTitles();
    expect(titles[0]).toBe('Game 0');
    expect(titles.at(-1)).toBe('Game 2999');
    expect(titles.length).toBeLessThanOrEqual(5 * 11);
    expect(drawnHeight()).toBe(fullHeight);

    scrollTo(fullHeight - areaHeight);
    titles = cardTitles();
    expect(titles.slice(-10)).toEqual(games.slice(-10).map((game) => game.title));
    expect(titles.length).toBeLessThanOrEqual(5 * 11);
    expect(drawnHeight()).toBe(fullHeight);

    scrollTo(300 * rowPitch);
    titles = cardTitles();
    expect(titles).toContain('Game 1500');
    expect(titles.slice(0, 5)).toEqual(['Game 0', 'Game 1', 'Game 2', 'Game 3', 'Game 4']);
    expect(titles).not.toContain('Game 5');
    expect(drawnHeight()).toBe(fullHeight);
  });

  it('keeps the element of every card that stays drawn through scrolls, each with its game and picture', () => {
    running = renderWithStore(<Scrolling games={games} />, { answers: null }).running;
    scrollTo(10 * rowPitch);
    for (let top = 10 * rowPitch + 40; top <= 13 * rowPitch; top += 40) {
      const before = new Map(cards().map((card) => [titleOf(card), card]));
      scrollTo(top);
      for (const card of cards()) {
        expect(before.get(titleOf(card)) ?? card).toBe(card);
        expect(card.querySelector('img')!.getAttribute('src')).toBe(`https://pictures.test/game-${titleOf(card)!.slice(5)}.webp`);
      }
    }
  });

  it('draws the cards scrolled in below on the elements of those scrolled out above, moving no card that stays', () => {
    running = renderWithStore(<Scrolling games={games} />, { answers: null }).running;
    const items = () => [...list().querySelectorAll<HTMLElement>('[role=listitem]')];
    scrollTo(10 * rowPitch);
    for (let top = 10 * rowPitch + 100; top <= 20 * rowPitch; top += rowPitch) {
      const before = new Map(items().map((item) => [item, titleOf(item)]));
      const observer = new MutationObserver(() => {});
      observer.observe(list(), { childList: true });
      scrollTo(top);
      const moved = observer.takeRecords().flatMap((record) => [...record.removedNodes]) as HTMLElement[];
      observer.disconnect();
      const after = items();
      expect(after.filter((item) => !before.has(item)).length).toBeLessThanOrEqual(Math.max(0, after.length - before.size));
      // Taken out and put back: only to draw another game.
      for (const item of moved) if (item.isConnected && before.has(item)) expect(titleOf(item)).not.toBe(before.get(item));
    }
  });

  it('tells each card its place in the whole list', () => {
    running = renderWithStore(<Scrolling games={games} />, { answers: null }).running;
    for (const top of [0, 300 * rowPitch]) {
      scrollTo(top);
      const items = [...list().querySelectorAll('[role=listitem]')];
      expect(items.length).toBeGreaterThan(10);
      for (const item of items) {
        expect(item.getAttribute('aria-setsize')).toBe('3000');
        expect(`Game ${Number(item.getAttribute('aria-posinset')) - 1}`).toBe(titleOf(item));
      }
    }
  });

  it('keeps a focused card with its game and its neighbours drawn, through scrolls of parts of a row and away', () => {
    running = renderWithStore(<Scrolling games={games} />, { answers: null }).running;
    scrollTo(10 * rowPitch);
    const focused = card('Game 52')!;
    act(() => focused.focus());
    // Down and back up past it: rows come into view on either side of the focused one.
    const offsets = [];
    for (let top = 10 * rowPitch + 40; top <= 30 * rowPitch; top += 40) offsets.push(top);
    for (let top = 30 * rowPitch; top >= 0; top -= 40) offsets.push(top);
    for (const top of [...offsets, 30 * rowPitch]) {
      scrollTo(top);
      expect(document.activeElement).toBe(focused);
      expect(titleOf(focused)).toBe('Game 52');
    }
    // Tab and Shift+Tab lead to the games before and after the focused row, drawn beside it.
    const titles = cardTitles();
    expect(titles).toEqual(expect.arrayContaining(['Game 45', 'Game 49', 'Game 50', 'Game 54', 'Game 55', 'Game 59']));
    expect(titles).not.toContain('Game 60');
    expect(drawnHeight()).toBe(fullHeight);
    // The focus moving on, to the next row, draws the row after it.
    act(() => card('Game 55')!.focus());
    expect(cardTitles()).toContain('Game 60');

    fireEvent.click(document.activeElement!);
    expect(running.value().route).toEqual({ view: 'game', slug: 'game-55' });
  });

  it('keeps every drawn card and the focus while the store changes and the same games come in a new list', () => {
    running = renderWithStore(<Scrolling games={games} />, { answers: null }).running;
    scrollTo(10 * rowPitch);
    const focused = card('Game 52')!;
    act(() => focused.focus());
    const drawn = cards();
    for (const change of [
      () => running.value().toast('Bienvenue'),
      () => running.value().toggleWish('game-2999'),
      () => running.value().toast('Une autre nouvelle', 'info'),
    ]) {
      act(change);
      expect(cards()).toEqual(drawn);
      expect(document.activeElement).toBe(focused);
    }
  });

  it.each([
    ['a new answer that still holds the game, further down', () => [...gameList(7, 5000), ...gameList(3000)], 'Game 52'],
    ['a new answer without the game: the card now at its place', () => gameList(3000).filter((game) => game.slug !== 'game-52'), 'Game 53'],
    ['a shorter answer without the game: the last card', () => gameList(40), 'Game 39'],
  ])('gives the focus back after %s', (_, answer, focusedAfter) => {
    const rendered = renderWithStore(<Scrolling games={games} />, { answers: null });
    running = rendered.running;
    scrollTo(10 * rowPitch);
    act(() => card('Game 52')!.focus());
    rendered.rerender(<Scrolling games={answer()} />);
    expect(focusedTitle()).toBe(focusedAfter);
  });

  it('gives the focus to the empty text when the list empties under the focused card', () => {
    const rendered = renderWithStore(<Scrolling games={games} />, { answers: null });
    running = rendered.running;
    act(() => card('Game 2')!.focus());
    rendered.rerender(<Scrolling games={[]} />);
    expect(document.activeElement).toBe(area().querySelector('p'));
  });

  it('keeps the focused card, drawn and focused, across a change of column count', () => {
    running = renderWithStore(<Scrolling games={games} />, { answers: null }).running;
    scrollTo(10 * rowPitch);
    const focused = card('Game 52')!;
    act(() => focused.focus());
    for (const width of [1440, 700, 1100]) {
      gridWidth = width;
      scrollTo(10 * rowPitch);
      expect(list().style.gridTemplateColumns).toBe(`repeat(${gridColumns(width)}, minmax(0, 1fr))`);
      expect(document.activeElement).toBe(focused);
    }
  });

  it('follows the scrolling once games arrive in a grid drawn empty', () => {
    const rendered = renderWithStore(<Scrolling games={[]} />, { answers: null });
    running = rendered.running;
    expect(area().textContent).toBe('Rien');
    rendered.rerender(<Scrolling games={games} />);
    scrollTo(300 * rowPitch);
    expect(cardTitles()).toContain('Game 1500');
  });

  it('lays out as many columns as it counts from its exact width, just under a boundary', () => {
    gridWidth = 1179.6;
    running = renderWithStore(<Scrolling games={games} />, { answers: null }).running;
    expect(list().style.gridTemplateColumns).toBe('repeat(5, minmax(0, 1fr))');
  });
});
