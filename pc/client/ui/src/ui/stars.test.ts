import { describe, expect, it } from 'vitest';
import { litStars } from './stars';

describe('litStars', () => {
  it.each([
    [0, 0],
    [4.2, 4],
    [4.5, 5],
    [4.49, 4],
    [2.5, 3],
    [0.4, 0],
    [5, 5],
    [7, 5],
    [-1, 0],
    [Number.NaN, 0],
  ])('%d lights %d stars', (value, lit) => {
    const stars = litStars(value);
    expect(stars).toHaveLength(5);
    expect(stars.filter(Boolean)).toHaveLength(lit);
    expect(stars.slice(0, lit).every(Boolean)).toBe(true);
  });
});
