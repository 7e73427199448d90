import { describe, expect, it } from 'vitest';
import { catalogOf } from '../../tests/support/catalogGame';
import type { StoreState } from '../store/types';
import {
  continueGame,
  downloadRows,
  filterLibrary,
  gamesOf,
  libraryFilterLabelKey,
  libraryFilters,
  librarySubtitleCounts,
  type LibraryFilter,
} from './library';

const catalog = catalogOf({}, {}, {}, {}, {});
const slugs = (games: { slug: string }[]) => games.map((game) => game.slug.replace('game-', '')).join(' ');
const played = (playtimeMin: number, lastPlayed: string | null = "Aujourd'hui") => ({ playtimeMin, lastPlayed });

describe('gamesOf', () => {
  it.each([
    [['game-3', 'game-1'], '3 1'],
    [['game-2', 'gone', 'game-4'], '2 4'],
    [[], ''],
  ])('%j gives %j', (list, shown) => {
    expect(slugs(gamesOf(catalog, list))).toBe(shown);
  });
});

describe('library', () => {
  // Owned in the store's order, one owned slug missing from the catalogue; game-5 installed but not owned.
  const owned = gamesOf(catalog, ['game-3', 'gone', 'game-1', 'game-2']);
  const installed: StoreState['installed'] = {
    'game-1': played(10, null),
    'game-2': played(0),
    'game-5': played(500),
    gone: played(900),
  };

  it.each([
    ['all', '3 1 2'],
    ['installed', '1 2'],
    ['notInstalled', '3'],
  ] as const)('the filter %s keeps %j', (filter, kept) => {
    expect(slugs(filterLibrary(owned, installed, filter))).toBe(kept);
  });

  it('the filter "installed" with nothing installed keeps nothing', () => {
    expect(filterLibrary(owned, {}, 'installed')).toEqual([]);
  });

  it('labels the filters in their order', () => {
    expect(libraryFilters.map(libraryFilterLabelKey)).toEqual([
      'library.filters.all',
      'library.filters.installed',
      'library.filters.notInstalled',
    ]);
  });

  it.each([
    ['owned games in the catalogue; every installed entry', owned, installed, { owned: 3, installed: 4 }],
    ['one owned and installed game', gamesOf(catalog, ['game-1']), { 'game-1': played(0, null) }, { owned: 1, installed: 1 }],
    ['nothing', [], {}, { owned: 0, installed: 0 }],
  ])('subtitle counts: %s', (_, ownedGames, records, counts) => {
    expect(librarySubtitleCounts(ownedGames, records)).toEqual(counts);
  });

  it('reads slugs that name members of every object as plain slugs', () => {
    const tricky = catalogOf({ slug: 'constructor' }, { slug: 'toString' });
    expect(slugs(filterLibrary(tricky, {}, 'installed'))).toBe('');
    expect(continueGame(tricky, {}, 'all')).toBeUndefined();
  });
});

describe('continueGame', () => {
  const owned = gamesOf(catalog, ['game-1', 'game-2', 'game-3', 'game-4']);
  it.each([
    [
      'the most minutes, not the latest',
      { 'game-1': played(30, 'Hier'), 'game-2': played(120, 'Il y a 3 jours'), 'game-3': played(60) },
      'all',
      'game-2',
    ],
    ['a tie: the earlier owned', { 'game-3': played(60), 'game-2': played(60) }, 'all', 'game-2'],
    ['never launched games are passed over', { 'game-1': played(500, null), 'game-4': played(5) }, 'all', 'game-4'],
    ['an empty last-played text counts as never', { 'game-1': played(500, '') }, 'all', undefined],
    ['no game launched', { 'game-1': played(0, null) }, 'all', undefined],
    ['an installed game not owned', { 'game-5': played(900) }, 'all', undefined],
    ['hidden under "installed"', { 'game-1': played(30) }, 'installed', undefined],
    ['hidden under "notInstalled"', { 'game-1': played(30) }, 'notInstalled', undefined],
  ])('%s', (_, installed: StoreState['installed'], filter, slug) => {
    expect(continueGame(owned, installed, filter as LibraryFilter)?.game.slug).toBe(slug);
  });
});

describe('downloadRows', () => {
  const entry = (slug: string) => ({ slug, doneMb: 0, paused: false, speed: 0 });
  it.each([
    ['current and queue', ['game-2', 'game-1', 'game-3'], 'game-2', '1 3'],
    ['a missing game is passed over, even first', ['gone', 'game-1', 'missing', 'game-3'], 'game-1', '3'],
    ['a single download', ['game-4'], 'game-4', ''],
    ['no download', [], undefined, ''],
    ['only missing games', ['gone'], undefined, ''],
  ])('%s', (_, list, current, queue) => {
    const rows = downloadRows(catalog, list.map(entry));
    expect(rows.current?.game.slug).toBe(current);
    expect(rows.current?.entry.slug).toBe(current);
    expect(slugs(rows.queue.map((row) => row.game))).toBe(queue);
  });
});
