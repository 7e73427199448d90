// The catalogue and wishlist grid of game cards, or its centred text when there is no game. Only
// the rows within a screen of the visible part of the scrolling area are drawn, with those the
// keyboard needs to walk the whole list (`reachable.ts`); a box of their height stands for each
// run of rows between them (their measured height once drawn, else an estimate), so that a
// catalogue of thousands of games keeps a few screens of cards alive while it scrolls. The cards
// are one list keyed by their game (`cardKeys.ts`): a game's card keeps its element for as long
// as it is drawn, whatever else changes in the store, whatever array the list comes in and
// whatever the column count, and the focused card stays drawn and keeps the focus
// (`keptFocus.ts`). Cards scrolled in below take the elements of those scrolled out above.
import { useCallback, useLayoutEffect, useRef, useState } from 'react';
import type { CatalogGame } from '../catalog/catalogGame';
import { useStore } from '../store/StoreProvider';
import { GameCard } from '../ui/GameCard';
import { cardKeys } from './cardKeys';
import { columnGap, gridColumns, gridWindow, skippedSpace } from './gridWindow';
import { keptPlace, useKeptFocus } from './keptFocus';
import { cardGrid, emptyText } from './layout';
import { reachableSpans, type Span } from './reachable';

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
  const empty = useRef<HTMLParagraphElement>(null);
  const [shown, setShown] = useState<Shown>(null);
  const columns = typeof shown === 'object' && shown !== null ? shown.columns : 0;
  const focus = useKeptFocus(grid, empty, games, columns);
  const focusedCard = focus.focused;
  // Heights of the rows drawn so far, for the column count and list length they were drawn with.
  const heights = useRef({ columns: 0, count: 0, rows: new Map<number, number>() });
  const keys = useRef({ drawn: new Map<string, number>(), made: 0 });
  const listed = useRef(games);
  listed.current = games;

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
    const near = gridWindow(rowCount, height, -offset - visible, -offset + 2 * visible);
    const focused = focusedCard.current === null ? null : keptPlace(games, focusedCard.current);
    let drawnEnd = 0;
    const runs = reachableSpans(rowCount, near, focused === null ? null : Math.floor(focused / columns)).map((span) => {
      const spaceBefore = span.first > drawnEnd ? skippedSpace(height, drawnEnd, span.first) : 0;
      drawnEnd = span.end;
      return { rows: span, spaceBefore };
    });
    const next: Drawn = { columns, runs };
    setShown((current) => (sameDrawing(current, next) ? current : next));
  }, [scrollRef, focusedCard]);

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

  // Keeps the height of each row drawn, its tallest card's; a change places the rows again.
  useLayoutEffect(() => {
    if (typeof shown !== 'object' || shown === null) return;
    const drawn = new Map<number, number>();
    for (const item of grid.current?.querySelectorAll<HTMLElement>(':scope > [role=listitem]') ?? []) {
      const row = Math.floor((Number(item.getAttribute('aria-posinset')) - 1) / shown.columns);
      drawn.set(row, Math.max(drawn.get(row) ?? 0, item.offsetHeight));
    }
    const rows = heights.current.rows;
    let changed = false;
    for (const [row, height] of drawn) {
      if (rows.get(row) !== height) {
        rows.set(row, height);
        changed = true;
      }
    }
    if (changed) place();
  });

  if (!hasGrid)
    return (
      <p ref={empty} tabIndex={-1} className={emptyText}>
        {emptyLabel}
      </p>
    );
  const count = games.length;
  // The cards to draw by their place in the list, each run of them after the space standing for
  // the rows before it.
  const drawn: (number | { spaceBefore: number; next: string })[] = [];
  if (typeof shown !== 'object' || shown === null) {
    const end = shown === 'all' ? count : Math.min(count, cardsBeforeMeasure);
    for (let index = 0; index < end; index++) drawn.push(index);
  } else {
    for (const { rows, spaceBefore } of shown.runs) {
      const first = rows.first * shown.columns;
      const end = Math.min(count, rows.end * shown.columns);
      // Rows placed for a longer list wait for the placing of this one, before it is painted.
      if (first >= end) break;
      if (spaceBefore > 0) drawn.push({ spaceBefore, next: games[first]!.slug });
      for (let index = first; index < end; index++) drawn.push(index);
    }
  }
  const made = keys.current;
  made.drawn = cardKeys(
    made.drawn,
    drawn.flatMap((item) => (typeof item === 'number' ? [games[item]!.slug] : [])),
    focusedCard.current?.slug ?? null,
    () => made.made++,
  );
  const children = drawn.map((item) =>
    typeof item === 'number' ? (
      <Item key={made.drawn.get(games[item]!.slug)} game={games[item]!} place={item} count={count} />
    ) : (
      // Keyed by the game after it, the box keeps its place among the cards.
      <div key={`before-${item.next}`} aria-hidden="true" className="col-span-full" style={{ height: item.spaceBefore }} />
    ),
  );
  const style = typeof shown === 'object' && shown !== null
    ? { gridTemplateColumns: `repeat(${shown.columns}, minmax(0, 1fr))` }
    : { paddingBottom: (count - children.length) * reservedPerCard };
  return (
    <div
      ref={grid}
      role="list"
      onFocus={(event) => {
        focus.onFocus(event);
        place();
      }}
      onBlur={focus.onBlur}
      className={cardGrid}
      style={style}
    >
      {children}
    </div>
  );
}
