// Which rows of a card grid are drawn: those within the visible span of the scrolling area, the
// rest stand in as empty space of their height, so that a catalogue of thousands of games keeps
// only a few screens of cards alive.

/** Columns of at least this width share the grid's width, `columnGap` apart. */
export const columnMin = 180;
export const columnGap = 20;
/** Space between two rows. */
export const rowGap = 32;

/** How many columns of at least `columnMin` fit in `width`. */
export function gridColumns(width: number): number {
  return Math.max(1, Math.floor((width + columnGap) / (columnMin + columnGap)));
}

export interface GridWindow {
  /** The rows drawn: from `first`, up to but not including `end`. */
  first: number;
  end: number;
  /** The space standing for the rows before `first`, gaps included. */
  above: number;
  /** The space standing for the rows from `end` on, gaps included. */
  below: number;
}

/**
 * The rows of `rows` (each as high as `height` gives) that meet the span from `top` to `bottom`,
 * measured from the grid's top edge.
 */
export function gridWindow(rows: number, height: (row: number) => number, top: number, bottom: number): GridWindow {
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
  let below = 0;
  for (let row = end; row < rows; row++) below += rowGap + height(row);
  return { first, end, above, below };
}
