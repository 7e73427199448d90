import { describe, expect, it } from 'vitest';
import { rowWindow } from './rowWindow';

describe('rowWindow', () => {
  it.each([
    ['the first page and the next', 3000, 200, -1000, 2000, { first: 0, end: 10 }],
    ['a page on each side of the middle', 3000, 200, 9000, 12000, { first: 45, end: 60 }],
    ['a span ending inside a card', 3000, 200, 100, 1150, { first: 0, end: 6 }],
    ['the last cards', 3000, 200, 598_000, 601_000, { first: 2990, end: 3000 }],
    ['a span beyond the end', 10, 200, 5000, 6000, { first: 10, end: 10 }],
    ['a row shorter than its window', 4, 200, -1000, 2000, { first: 0, end: 4 }],
    ['no pitch known', 7, 0, 0, 1000, { first: 0, end: 7 }],
    ['an empty row', 0, 200, 0, 1000, { first: 0, end: 0 }],
  ])('%s', (_, count, pitch, left, right, drawn) => {
    expect(rowWindow(count, pitch, left, right)).toEqual(drawn);
  });
});
