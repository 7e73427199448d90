import { describe, expect, it } from 'vitest';
import { downloadPercent, formatPrice, formatRating, formatSize } from './format';

describe('formatPrice', () => {
  it.each([
    [25000, '25\u202f000 Ar'],
    [0, '0 Ar'],
    [999, '999 Ar'],
    [1234567, '1\u202f234\u202f567 Ar'],
  ])('%d gives %j', (mga, text) => {
    expect(formatPrice(mga)).toBe(text);
  });

  it.each([[undefined], [null], [Number.NaN], [Number.POSITIVE_INFINITY]])('%s gives no text', (mga) => {
    expect(formatPrice(mga)).toBe('');
  });
});

describe('formatRating', () => {
  it.each([
    [4.8, '4.8'],
    [4, '4.0'],
    [4.75, '4.8'],
    [4.25, '4.3'],
    [4.35, '4.4'],
    [4.449, '4.4'],
    [0, '0.0'],
    [5, '5.0'],
    [Number.NaN, ''],
  ])('%d reads %j', (rating, text) => {
    expect(formatRating(rating)).toBe(text);
  });
});

describe('formatSize', () => {
  it.each([
    [630.4, '630 Mo'],
    [0.5, '1 Mo'],
    [999.4, '999 Mo'],
    [1000, '1 Go'],
    [1500, '1,5 Go'],
    [2000, '2 Go'],
    [14500, '14,5 Go'],
    [1549, '1,5 Go'],
    [1550, '1,6 Go'],
  ])('%d Mo gives %j', (mb, text) => {
    expect(formatSize(mb)).toBe(text);
  });
});

describe('downloadPercent', () => {
  const game = { sizeMb: 200 };
  it.each([
    ['uses the entry total', { doneMb: 50, totalMb: 100 }, 50],
    ['falls back on the game size without a total', { doneMb: 50 }, 25],
    ['treats a zero total as absent', { doneMb: 50, totalMb: 0 }, 25],
    ['keeps fractions', { doneMb: 1, totalMb: 3 }, 100 / 3],
    ['never exceeds 100', { doneMb: 150, totalMb: 100 }, 100],
    ['starts at 0', { doneMb: 0, totalMb: 100 }, 0],
  ])('%s', (_, entry, percent) => {
    expect(downloadPercent(entry, game)).toBeCloseTo(percent, 10);
  });

  it('gives 0, not NaN, when no size is known at all', () => {
    expect(downloadPercent({ doneMb: 0, totalMb: 0 }, { sizeMb: 0 })).toBe(0);
  });
});
