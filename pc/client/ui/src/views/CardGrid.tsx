// The catalogue and wishlist grid of game cards, or its centred text when there is no game. Only
// the rows within a screen of the visible part of the scrolling area are drawn, with those the
// keyboard needs to walk the whole list (`reachable.ts`); a box of their height stands for each
// run of rows between them (their measured height once drawn, else an estimate), so that a
// catalogue of thousands of games keeps a few screens of cards alive while it scrolls. A row that
// stays drawn keeps its elements; one coming into view is drawn, where it can, on the elements of
// a row that left (`rowKeys.ts`), instead of making a row of cards anew at every step. The
// focused card's row stays drawn, so the focused element never shows another game.
import { useCallback, useLayoutEffect, useRef, useState } from 'react';
import type { CatalogGame } from '../catalog/catalogGame';
import { useStore } from '../store/StoreProvider';
import { GameCard } from '../ui/GameCard';
import { columnGap, gridColumns, gridWindow, rowGap, skippedSpace } from './gridWindow';
import { cardGrid, cardList, cardRow, emptyText } from './layout';
import { focusedItem, reachableSpans, type Span } from './reachable';
import { keyRows, noRows, type KeyedRows } from './rowKeys';

/** Cards drawn before the grid's width is known. */
const cardsBeforeMeasure = 24;
/**
 * Before the width is known, the space standing for each card not drawn: more than a row of a
 * single column takes (under 380 px wide: its 3:4 picture, the text and a gap). The grid is thus
 * never shorter than it will be once placed, so that an offset kept by the scrolling area (going
 * back to the view) is not cut short before the rows are placed.
 */
const reservedPerCard = 640;
/** A card's height below its 3:4 picture when no card is laid out yet: title, studio line and price. */
const textBelowPicture = 72;

interface Drawn {
  columns: number;
  /** The rows drawn, in order, and the space standing for the rows before each run. */
  runs: { rows: Span; spaceBefore: number }[];
}

/** Without a width (no layout, or a hidden page) every card is drawn. */
type Shown = Drawn | 'all' | null;

const sameRuns = (a: Drawn['runs'], b: Drawn['runs']) =>
  a.length === b.length &&
  a.every((run, i) => run.rows.first === b[i]!.rows.first && run.rows.end === b[i]!.rows.end && run.spaceBefore === b[i]!.spaceBefore);

const sameDrawing = (a: Shown, b: Shown) =>
  a === b || (typeof a === 'object' && typeof b === 'object' && a !== null && b !== null && a.columns === b.columns && sameRuns(a.runs, b.runs));

/**
 * The height of a row of cards `width` wide that has not been drawn: the 3:4 picture and the text
 * below it in the tallest card drawn (before the rows are placed, those of the first drawing).
 */
function rowEstimate(grid: HTMLElement, width: number): number {
  let below = 0;
  for (const card of grid.querySelectorAll('[role=listitem]')) {
    const box = card.getBoundingClientRect();
    if (box.width > 0) below = Math.max(below, box.height - (box.width * 4) / 3);
  }
  return (width * 4) / 3 + (below > 0 ? below : textBelowPicture);
}

/** A card with its place in the whole list, for assistive technology. */
function Item({ game, place, count }: { game: CatalogGame; place: number; count: number }) {
  return (
    <div role="listitem" aria-setsize={count} aria-posinset={place + 1}>
      <GameCard game={game} />
    </div>
  );
}

export function CardGrid({ games, emptyLabel }: { games: readonly CatalogGame[]; emptyLabel: string }) {
  const { scrollRef } = useStore();
  const grid = useRef<HTMLDivElement>(null);
  const [shown, setShown] = useState<Shown>(null);
  // Heights of the rows drawn so far, for the column count and list length they were drawn with.
  const heights = useRef({ columns: 0, count: 0, rows: new Map<number, number>() });
  const listed = useRef(games);
  listed.current = games;
  // The keys of the rows last drawn, for the column count and list they were drawn with, and those
  // of the drawing being made, kept once it is in the document.
  const keyed = useRef({ columns: 0, games, rows: noRows });
  const drawing = useRef(keyed.current);
  useLayoutEffect(() => {
    keyed.current = drawing.current;
  });

  const place = useCallback(() => {
    const element = grid.current;
    if (!element) return;
    // On the page's first drawing the area's reference is set only after its views are placed.
    const scroller = scrollRef.current ?? element.closest('main');
    // The exact width, which the style sheet's columns would share: a rounded one can hold one
    // column more than the grid just under a column's boundary.
    const box = element.getBoundingClientRect();
    if (box.width === 0 || !scroller) {
      setShown('all');
      return;
    }
    const games = listed.current;
    const columns = gridColumns(box.width);
    const known = heights.current;
    if (known.columns !== columns || known.count !== games.length) heights.current = { columns, count: games.length, rows: new Map() };
    const rows = heights.current.rows;
    const measured = [...rows.values()];
    const columnWidth = (box.width - (columns - 1) * columnGap) / columns;
    const estimate = measured.length > 0 ? Math.max(...measured) : rowEstimate(element, columnWidth);
    const height = (row: number) => rows.get(row) ?? estimate;
    const offset = box.top - scroller.getBoundingClientRect().top;
    const visible = scroller.clientHeight;
    const rowCount = Math.ceil(games.length / columns);
    const reached = gridWindow(rowCount, height, -offset - visible, -offset + 2 * visible);
    // At least as many rows as three screens hold, whatever part of a row the offset cuts: a row
    // leaving at one end and the row entering at the other come in the same drawing, and the new
    // one takes the elements of the one that left.
    const span = Math.ceil((3 * visible) / (estimate + rowGap)) + 1;
    const near = { first: reached.first, end: Math.min(rowCount, Math.max(reached.end, reached.first + span)) };
    const focused = focusedItem(element, 'aria-posinset', 1);
    let drawnEnd = 0;
    const runs = reachableSpans(rowCount, near, focused === null ? null : Math.floor(focused / columns)).map((span) => {
      const spaceBefore = span.first > drawnEnd ? skippedSpace(height, drawnEnd, span.first) : 0;
      drawnEnd = span.end;
      return { rows: span, spaceBefore };
    });
    const next: Drawn = { columns, runs };
    setShown((current) => (sameDrawing(current, next) ? current : next));
  }, [scrollRef]);

  // Places the rows for each new list, whenever the area scrolls or either box changes size, and
  // whenever a card takes the focus. The grid's element exists only while there are games.
  const hasGrid = games.length > 0;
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
  }, [place, scrollRef, hasGrid]);

  // Keeps the height of each row drawn; a change places the rows again.
  useLayoutEffect(() => {
    if (typeof shown !== 'object' || shown === null) return;
    const rows = heights.current.rows;
    let changed = false;
    for (const row of grid.current?.querySelectorAll<HTMLElement>(':scope > [data-row]') ?? []) {
      const index = Number(row.dataset.row);
      if (rows.get(index) !== row.offsetHeight) {
        rows.set(index, row.offsetHeight);
        changed = true;
      }
    }
    if (changed) place();
  });

  if (!hasGrid) return <p className={emptyText}>{emptyLabel}</p>;
  const count = games.length;
  if (typeof shown !== 'object' || shown === null) {
    const drawn = shown === 'all' ? games : games.slice(0, cardsBeforeMeasure);
    return (
      <div
        ref={grid}
        role="list"
        onFocus={place}
        className={cardGrid}
        style={{ paddingBottom: (count - drawn.length) * reservedPerCard }}
      >
        {drawn.map((game, index) => (
          <Item key={game.slug} game={game} place={index} count={count} />
        ))}
      </div>
    );
  }
  const { columns, runs } = shown;
  const last = keyed.current;
  const drawnRows = runs.flatMap(({ rows }) => Array.from({ length: rows.end - rows.first }, (_, i) => rows.first + i));
  // Another list or column count puts other games in every row: no element is kept.
  const kept: KeyedRows = last.columns === columns && last.games === games ? last.rows : { ...noRows, next: last.rows.next };
  const rowKeys = keyRows(kept, drawnRows);
  drawing.current = { columns, games, rows: rowKeys };
  const keyOf = new Map(rowKeys.rows.map((row, i) => [row, rowKeys.keys[i]!]));
  const template = { gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))` };
  const children = [];
  for (const { rows, spaceBefore } of runs) {
    if (spaceBefore > 0) children.push(<div key={`before-${rows.first}`} aria-hidden="true" style={{ height: spaceBefore }} />);
    for (let row = rows.first; row < rows.end; row++) {
      const first = row * columns;
      // A row drawn on the elements of a row that left draws its cards on that row's cards.
      children.push(
        <div key={keyOf.get(row)} role="none" data-row={row} className={cardRow} style={template}>
          {games.slice(first, first + columns).map((game, column) => (
            <Item key={column} game={game} place={first + column} count={count} />
          ))}
        </div>,
      );
    }
  }
  return (
    <div ref={grid} role="list" onFocus={place} className={cardList}>
      {children}
    </div>
  );
}
