import { describe, expect, it } from 'vitest';
import { catalogOf } from '../../tests/support/catalogGame';
import { similarGames } from './similarGames';

const slugs = (games: { slug: string }[]) => games.map((game) => game.slug.replace('game-', '')).join(' ');
const genres = (...lists: string[][]) => catalogOf(...lists.map((list) => ({ genres: list })));

describe('similarGames', () => {
  it.each([
    [
      'shared genres first, then the rest, each in catalogue order',
      genres(['Course'], ['Action'], ['Course', 'Action'], ['Puzzle'], ['Course'], []),
      '3 5 2 4 6',
    ],
    [
      'at most six sharing games',
      genres(['Course'], ...Array.from({ length: 8 }, () => ['Course']), ['Puzzle']),
      '2 3 4 5 6 7',
    ],
    [
      'filled up to six with the rest',
      genres(['Course'], ['Course'], ['Puzzle'], ['Puzzle'], ['Action'], ['Action'], ['Course'], ['Puzzle']),
      '2 7 3 4 5 6',
    ],
    ['a small catalogue: every other game', genres(['Course'], ['Puzzle'], ['Course']), '3 2'],
    ['the game alone', genres(['Course']), ''],
    ['a game without genres', genres([], ['Course'], []), '2 3'],
  ])('%s', (_, catalog, similar) => {
    const [game] = catalog;
    if (!game) throw new Error('empty fixture');
    expect(slugs(similarGames(catalog, game))).toBe(similar);
  });

  it('never lists the game itself, wherever it stands', () => {
    const catalog = genres(['Course'], ['Course'], ['Course']);
    const middle = catalog[1];
    if (!middle) throw new Error('empty fixture');
    expect(slugs(similarGames(catalog, middle))).toBe('1 3');
  });
});
