import { describe, expect, it } from 'vitest';
import { reachableSpans } from './reachable';

describe('the items of a windowed list drawn for the keyboard', () => {
  it.each([
    ['the window at the top, and the last item', 100, { first: 0, end: 10 }, null, [{ first: 0, end: 10 }, { first: 99, end: 100 }]],
    ['the window in the middle, the first and the last', 100, { first: 40, end: 50 }, null, [{ first: 0, end: 1 }, { first: 40, end: 50 }, { first: 99, end: 100 }]],
    [
      'the focused item and its neighbours, away from the window',
      100,
      { first: 40, end: 50 },
      70,
      [{ first: 0, end: 1 }, { first: 40, end: 50 }, { first: 69, end: 72 }, { first: 99, end: 100 }],
    ],
    ['a focused item beside the window joins it', 100, { first: 40, end: 50 }, 50, [{ first: 0, end: 1 }, { first: 40, end: 52 }, { first: 99, end: 100 }]],
    ['the focused first item', 100, { first: 40, end: 50 }, 0, [{ first: 0, end: 2 }, { first: 40, end: 50 }, { first: 99, end: 100 }]],
    ['the focused last item', 100, { first: 40, end: 50 }, 99, [{ first: 0, end: 1 }, { first: 40, end: 50 }, { first: 98, end: 100 }]],
    ['a list within its window', 5, { first: 0, end: 5 }, 2, [{ first: 0, end: 5 }]],
    ['a single item', 1, { first: 0, end: 1 }, null, [{ first: 0, end: 1 }]],
    ['no item', 0, { first: 0, end: 0 }, null, []],
  ])('%s', (_, count, window, focused, spans) => {
    expect(reachableSpans(count, window, focused)).toEqual(spans);
  });
});
