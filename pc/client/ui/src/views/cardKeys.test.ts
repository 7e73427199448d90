import { describe, expect, it } from 'vitest';
import { cardKeys } from './cardKeys';

/** Games `first` to `end` − 1 by name, with the keys `first` to `end` − 1: a drawing of a contiguous run. */
const run = (first: number, end: number) => Array.from({ length: end - first }, (_, n) => `g${first + n}`);
const keyed = (games: string[], keys: number[]) => new Map(games.map((game, n) => [game, keys[n]!]));

describe('the keys of the cards drawn', () => {
  it.each([
    // [case, drawn before, their keys, drawn now, focused, keys now]
    ['the same games: the same keys', run(0, 4), [0, 1, 2, 3], run(0, 4), null, [0, 1, 2, 3]],
    ['scrolled down: those that left above lend theirs to those below', run(0, 4), [0, 1, 2, 3], run(2, 6), null, [2, 3, 0, 1]],
    [
      'scrolled down between a first and a last game that stay',
      ['g0', ...run(5, 8), 'g99'],
      [0, 1, 2, 3, 4],
      ['g0', ...run(7, 10), 'g99'],
      null,
      [0, 3, 1, 2, 4],
    ],
    ['scrolled up: lending would move those that stay, so new keys', run(2, 6), [0, 1, 2, 3], run(0, 4), null, [4, 5, 0, 1]],
    ['more drawn than left: new keys once none is left', run(0, 2), [0, 1], run(1, 5), null, [1, 0, 2, 3]],
    ['the focused card, gone from the list, lends nothing', run(0, 4), [0, 1, 2, 3], run(2, 6), 'g0', [2, 3, 1, 4]],
    ['a whole new list: every key lent', run(0, 3), [0, 1, 2], run(10, 13), null, [0, 1, 2]],
  ])('%s', (_, before, keysBefore, drawn, focused, expected) => {
    let made = Math.max(...keysBefore) + 1;
    const keys = cardKeys(keyed(before, keysBefore), drawn, focused, () => made++);
    expect([...keys.keys()]).toEqual(drawn);
    expect([...keys.values()]).toEqual(expected);
  });
});
