// The keys of a windowed grid's drawn rows. A row that stays drawn keeps its key, so its element
// and its cards never show another row. A row coming into view takes the key, and so the
// elements, of a row that left, where the framework can move that element alone: its old place
// lies before a row drawn above the new one that kept its element. A row coming into view above
// every row kept (scrolling back up) is drawn anew, since moving an element there would move every
// kept row after it, and a moved element loses the focus.

export interface KeyedRows {
  /** The rows drawn, in the order of the document. */
  rows: number[];
  /** Each row's key. */
  keys: number[];
  /** The next key never given. */
  next: number;
}

export const noRows: KeyedRows = { rows: [], keys: [], next: 0 };

/** The keys of `rows`, drawn in this order, after the rows of `previous`. */
export function keyRows(previous: KeyedRows, rows: readonly number[]): KeyedRows {
  const oldPlace = new Map(previous.rows.map((row, place) => [row, place]));
  const drawn = new Set(rows);
  // The keys of the rows that left, by their old place, first first.
  const free = previous.rows.flatMap((row, place) => (drawn.has(row) ? [] : [{ place, key: previous.keys[place]! }]));
  let next = previous.next;
  let highestKept = -1;
  const keys = rows.map((row) => {
    const place = oldPlace.get(row);
    if (place !== undefined) {
      highestKept = Math.max(highestKept, place);
      return previous.keys[place]!;
    }
    if (free.length > 0 && free[0]!.place < highestKept) return free.shift()!.key;
    return next++;
  });
  return { rows: [...rows], keys, next };
}
