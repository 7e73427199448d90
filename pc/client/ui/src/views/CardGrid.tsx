// The catalogue and wishlist grid of game cards, or its centred text when there is no game. Only
// the rows within a screen of the visible part of the scrolling area are drawn; the others stand
// in as empty space of their height (their measured height once drawn, else an estimate), so
// that a catalogue of thousands of games keeps a few screens of cards alive while it scrolls.
// A row that comes into view takes the place, and the elements, of the row that left: its cards
// are drawn anew with their games instead of being made and thrown away at every step.
import { useCallback, useLayoutEffect, useRef, useState } from 'react';
import type { CatalogGame } from '../catalog/catalogGame';
import { useStore } from '../store/StoreProvider';
import { GameCard } from '../ui/GameCard';
import { columnGap, gridColumns, gridWindow, type GridWindow } from './gridWindow';
import { cardGrid, cardRows, emptyText } from './layout';

/** Cards drawn before the grid's width is known. */
const cardsBeforeMeasure = 24;
/** A card's height below its 3:4 picture: title, studio line and price. */
const textBelowPicture = 72;

interface Drawn extends GridWindow {
  columns: number;
}

/** Without a width (no layout, or a hidden page) every card is drawn. */
type Shown = Drawn | 'all' | null;

const sameWindow = (a: Shown, b: Shown) =>
  a === b ||
  (typeof a === 'object' && typeof b === 'object' && a !== null && b !== null &&
    a.columns === b.columns && a.first === b.first && a.end === b.end && a.above === b.above && a.below === b.below);

export function CardGrid({ games, emptyLabel }: { games: readonly CatalogGame[]; emptyLabel: string }) {
  const { scrollRef } = useStore();
  const grid = useRef<HTMLDivElement>(null);
  const [shown, setShown] = useState<Shown>(null);
  // Heights of the rows drawn so far, for the column count and list length they were drawn with.
  const heights = useRef({ columns: 0, count: 0, rows: new Map<number, number>() });
  const listed = useRef(games);
  listed.current = games;

  const place = useCallback(() => {
    const element = grid.current;
    if (!element) return;
    // On the page's first drawing the area's reference is set only after its views are placed.
    const scroller = scrollRef.current ?? element.closest('main');
    const width = element.clientWidth;
    if (width === 0 || !scroller) {
      setShown('all');
      return;
    }
    const games = listed.current;
    const columns = gridColumns(width);
    const known = heights.current;
    if (known.columns !== columns || known.count !== games.length) heights.current = { columns, count: games.length, rows: new Map() };
    const rows = heights.current.rows;
    const measured = [...rows.values()];
    const columnWidth = (width - (columns - 1) * columnGap) / columns;
    const estimate = measured.length > 0 ? Math.max(...measured) : (columnWidth * 4) / 3 + textBelowPicture;
    const offset = element.getBoundingClientRect().top - scroller.getBoundingClientRect().top;
    const visible = scroller.clientHeight;
    const next: Drawn = {
      columns,
      ...gridWindow(Math.ceil(games.length / columns), (row) => rows.get(row) ?? estimate, -offset - visible, -offset + 2 * visible),
    };
    // A card that keeps the focus while its row leaves the window would take the focus to the game
    // drawn on it next: the focus goes, as it would with the card.
    const focusedRow = document.activeElement?.closest<HTMLElement>('[data-row]');
    if (focusedRow && element.contains(focusedRow)) {
      const row = Number(focusedRow.dataset.row);
      if (row < next.first || row >= next.end) (document.activeElement as HTMLElement).blur();
    }
    setShown((current) => (sameWindow(current, next) ? current : next));
  }, [scrollRef]);

  // Places the window for each new list, and whenever the area scrolls or either box changes size.
  useLayoutEffect(place, [place, games]);
  useLayoutEffect(() => {
    const element = grid.current;
    const scroller = scrollRef.current ?? element?.closest('main');
    if (!scroller || !element) return;
    scroller.addEventListener('scroll', place, { passive: true });
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(place);
    observer?.observe(element);
    observer?.observe(scroller);
    return () => {
      scroller.removeEventListener('scroll', place);
      observer?.disconnect();
    };
  }, [place, scrollRef]);

  // Keeps the height of each row drawn; a change places the window again.
  useLayoutEffect(() => {
    if (typeof shown !== 'object' || shown === null) return;
    const rows = heights.current.rows;
    let changed = false;
    for (const row of grid.current?.children ?? []) {
      const index = Number((row as HTMLElement).dataset.row);
      const height = (row as HTMLElement).offsetHeight;
      if (rows.get(index) !== height) {
        rows.set(index, height);
        changed = true;
      }
    }
    if (changed) place();
  });

  if (games.length === 0) return <p className={emptyText}>{emptyLabel}</p>;
  if (typeof shown !== 'object' || shown === null) {
    const drawn = shown === 'all' ? games : games.slice(0, cardsBeforeMeasure);
    return (
      <div ref={grid} className={cardRows}>
        <div className={cardGrid}>
          {drawn.map((game) => (
            <GameCard key={game.slug} game={game} />
          ))}
        </div>
      </div>
    );
  }
  const { columns, first, end, above, below } = shown;
  const rows = [];
  for (let row = first; row < end; row++) {
    // Rows are keyed by their place in the window, cards by their column: the row leaving the
    // window at one end lends its elements to the row entering at the other.
    rows.push(
      <div key={row % (end - first)} data-row={row} className={cardGrid}>
        {games.slice(row * columns, (row + 1) * columns).map((game, column) => (
          <GameCard key={column} game={game} />
        ))}
      </div>,
    );
  }
  return (
    <div ref={grid} className={cardRows} style={{ paddingTop: above, paddingBottom: below }}>
      {rows}
    </div>
  );
}
