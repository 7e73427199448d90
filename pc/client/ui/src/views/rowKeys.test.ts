import { describe, expect, it } from 'vitest';
import { keyRows, noRows, type KeyedRows } from './rowKeys';

/**
 * The keyed elements the framework moves to go from one order of keys to the next: walking the new
 * order, an element met again whose old place lies before that of an element left in place is
 * moved; a new key is an element made anew, which moves nothing.
 */
function movedKeys(before: readonly number[], after: readonly number[]): number[] {
  const oldPlace = new Map(before.map((key, place) => [key, place]));
  let lastPlaced = -1;
  const moved = [];
  for (const key of after) {
    const place = oldPlace.get(key);
    if (place === undefined) continue;
    if (place < lastPlaced) moved.push(key);
    else lastPlaced = place;
  }
  return moved;
}

const range = (first: number, end: number) => Array.from({ length: end - first }, (_, i) => first + i);

/** Successive drawings of a list's first row, a window of rows and its last row (99). */
const drawings = (...windows: [number, number][]) => windows.map(([first, end]) => [...new Set([0, ...range(first, end), 99])]);

describe('the keys of the drawn rows', () => {
  it.each([
    ['scrolling down a row at a time', drawings([5, 12], [6, 13], [7, 14], [8, 15])],
    ['scrolling up a row at a time', drawings([8, 15], [7, 14], [6, 13], [5, 12])],
    ['a jump down and one back up', drawings([5, 12], [40, 47], [3, 10])],
    ['the window reaching the first row', drawings([3, 10], [1, 8], [0, 7])],
    ['a focused row kept while the window moves away', [[0, 4, 5, 6, 7, 8, 99], [0, 4, 5, 6, 7, 8, 9, 99], [0, 4, 5, 6, 8, 9, 10, 99], [0, 5, 10, 11, 12, 99]]],
  ])('%s: a row kept keeps its key and its element is never moved', (_, drawn) => {
    let keyed: KeyedRows = noRows;
    for (const rows of drawn) {
      const next = keyRows(keyed, rows);
      expect(next.rows).toEqual(rows);
      expect(new Set(next.keys).size).toBe(rows.length);
      const kept = rows.filter((row) => keyed.rows.includes(row));
      for (const row of kept) expect(next.keys[rows.indexOf(row)]).toBe(keyed.keys[keyed.rows.indexOf(row)]);
      const keptKeys = new Set(kept.map((row) => next.keys[rows.indexOf(row)]));
      expect(movedKeys(keyed.keys, next.keys).filter((key) => keptKeys.has(key))).toEqual([]);
      keyed = next;
    }
  });

  it('draws a row coming into view below on the elements of a row that left above, and one above anew', () => {
    const down = keyRows(keyRows(noRows, [0, 5, 6, 7, 99]), [0, 6, 7, 8, 99]);
    expect(down.keys).toEqual([0, 2, 3, 1, 4]);
    expect(down.next).toBe(5);
    const up = keyRows(down, [0, 5, 6, 7, 99]);
    expect(up.keys).toEqual([0, 5, 2, 3, 4]);
  });
});
