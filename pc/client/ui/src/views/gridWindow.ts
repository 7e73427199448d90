// Which rows of a card grid are near the visible span of the scrolling area, and the space that
// stands for the rows between two drawn ones, so that a catalogue of thousands of games keeps
// only a few screens of cards alive.
import type { Span } from './reachable';

/** Columns of at least this width share the grid's width, `columnGap` apart. */
export const columnMin = 180;
export const columnGap = 20;
/** Space between two rows. */
export const rowGap = 32;

/** How many columns of at least `columnMin` fit in `width`, the grid's exact width. */
export function gridColumns(width: number): number {
  return Math.max(1, Math.floor((width + columnGap) / (columnMin + columnGap)));
}

/**
 * The rows of `rows` (each as high as `height` gives) that meet the span from `top` to `bottom`,
 * measured from the grid's top edge; at least one.
 */
export function gridWindow(rows: number, height: (row: number) => number, top: number, bottom: number): Span {
  let first = 0;
  let above = 0;
  while (first < rows - 1 && above + height(first) + rowGap <= top) {
    above += height(first) + rowGap;
    first++;
  }
  let end = first;
  let reached = above;
  while (end < rows && (end === first || reached < bottom)) {
    reached += height(end) + rowGap;
    end++;
  }
  return { first, end };
}

/**
 * The height of the box standing for the rows from `first` up to `end` between two drawn rows:
 * their heights and the gaps between them; the grid puts a gap on each side of the box.
 */
export function skippedSpace(height: (row: number) => number, first: number, end: number): number {
  let space = (end - first - 1) * rowGap;
  for (let row = first; row < end; row++) space += height(row);
  return space;
}
