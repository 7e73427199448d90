import { describe, expect, it } from 'vitest';
import { catalogOf } from '../../tests/support/catalogGame';
import { featuredGames, indexWithin, nextSlideIndex, slideLine } from './carousel';

describe('featuredGames', () => {
  const catalog = catalogOf({}, {}, {});
  it.each([
    [['game-3', 'game-1'], ['game-3', 'game-1']],
    [['game-2', 'gone', 'game-1'], ['game-2', 'game-1']],
    [[], []],
  ])('%j gives %j', (slugs, shown) => {
    expect(featuredGames(catalog, slugs).map((game) => game.slug)).toEqual(shown);
  });
});

describe('slide indices', () => {
  it.each([
    ['inside the list', 2, 5, 2],
    ['the last slide', 4, 5, 4],
    ['past the end after the list shrank', 4, 3, 0],
    ['an empty list', 0, 0, 0],
  ])('indexWithin, %s', (_, index, count, kept) => {
    expect(indexWithin(index, count)).toBe(kept);
  });

  it.each([
    ['the next slide', 0, 3, 1],
    ['after the last, the first', 2, 3, 0],
    ['a single slide stays', 0, 1, 0],
    ['after the list shrank below the index, from the first', 5, 3, 1],
    ['no slides', 0, 0, 0],
  ])('nextSlideIndex, %s', (_, index, count, next) => {
    expect(nextSlideIndex(index, count)).toBe(next);
  });

  it.each([
    [0, 1, 'done'],
    [1, 1, 'current'],
    [2, 1, 'ahead'],
  ] as const)('slideLine of slide %d with %d current is %s', (slide, current, line) => {
    expect(slideLine(slide, current)).toBe(line);
  });
});
