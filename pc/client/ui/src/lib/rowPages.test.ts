import { describe, expect, it } from 'vitest';
import { rowPages } from './rowPages';

// A track 1000 px wide showing six cards of (1000 − 5 × 20) / 6 = 150 px: n cards are
// n × 150 + (n − 1) × 20 px wide.
const cards = (count: number) => count * 150 + (count - 1) * 20;

describe('rowPages', () => {
  it.each([
    ['six cards fit', cards(6), 0, 1, 1],
    ['seven cards', cards(7), 0, 1, 2],
    ['an overflow under 5 %', 1049, 0, 1, 1],
    ['an overflow of 6 %', 1060, 0, 1, 2],
    ['twelve cards, scrolled by one width', cards(12), 1000, 2, 2],
    ['twenty cards, half a page scrolled rounds up', cards(20), 1500, 3, 4],
    ['twenty cards, under half a page', cards(20), 1499, 2, 4],
    ['no cards', 1000, 0, 1, 1],
    ['seven cards, scrolled to the end: the short last page', cards(7), cards(7) - 1000, 2, 2],
    ['twenty cards, scrolled to the end', cards(20), cards(20) - 1000, 4, 4],
  ])('%s', (_, scrollWidth, scrollLeft, page, total) => {
    expect(rowPages({ scrollWidth, clientWidth: 1000, scrollLeft })).toEqual({ page, total });
  });

  it.each([
    ['zero width', 0, 0],
    ['zero width with content', 2000, 0],
    ['no measure at all', Number.NaN, Number.NaN],
  ])('a track of %s has one page', (_, scrollWidth, clientWidth) => {
    expect(rowPages({ scrollWidth, clientWidth, scrollLeft: 0 })).toEqual({ page: 1, total: 1 });
  });

  it('never reads a page past the last after an overscroll', () => {
    expect(rowPages({ scrollWidth: cards(7), clientWidth: 1000, scrollLeft: 5000 })).toEqual({ page: 2, total: 2 });
  });
});
