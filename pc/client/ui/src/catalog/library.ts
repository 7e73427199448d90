// The library, wishlist and downloads views' selections over the user's lists. A slug whose game
// the catalogue no longer holds is passed over: not shown and not counted (the store keeps it).
import { installedEntry, type InstalledEntry, type StoreState } from '../store/types';
import type { CatalogGame } from './catalogGame';

type Slugged = Pick<CatalogGame, 'slug'>;
type InstalledEntries = StoreState['installed'];

function gameOf<Game extends Slugged>(games: readonly Game[], slug: string): Game | undefined {
  return games.find((game) => game.slug === slug);
}

/** The games of the slugs, in the slugs' order, slugs without a game passed over. */
export function gamesOf<Game extends Slugged>(games: readonly Game[], slugs: readonly string[]): Game[] {
  return slugs.flatMap((slug) => gameOf(games, slug) ?? []);
}

export const libraryFilters = ['all', 'installed', 'notInstalled'] as const;
export type LibraryFilter = (typeof libraryFilters)[number];

export function libraryFilterLabelKey(filter: LibraryFilter): `library.filters.${LibraryFilter}` {
  return `library.filters.${filter}`;
}

/** The owned games the filter keeps, in the owned order. */
export function filterLibrary<Game extends Slugged>(
  ownedGames: readonly Game[],
  installed: InstalledEntries,
  filter: LibraryFilter,
): Game[] {
  if (filter === 'all') return [...ownedGames];
  const keepInstalled = filter === 'installed';
  return ownedGames.filter((game) => (installedEntry(installed, game.slug) !== undefined) === keepInstalled);
}

/** The subtitle's counts: owned games in the catalogue, and every installed entry, owned or not. */
export function librarySubtitleCounts(
  ownedGames: readonly Slugged[],
  installed: InstalledEntries,
): { owned: number; installed: number } {
  return { owned: ownedGames.length, installed: Object.keys(installed).length };
}

export interface ContinueChoice<Game> {
  game: Game;
  entry: InstalledEntry;
}

/**
 * The "Reprendre" card, under the filter "all" only: among the owned games launched from the
 * page (a non-empty last-played text), the one with the most minutes; on a tie, the earlier owned.
 */
export function continueGame<Game extends Slugged>(
  ownedGames: readonly Game[],
  installed: InstalledEntries,
  filter: LibraryFilter,
): ContinueChoice<Game> | undefined {
  if (filter !== 'all') return undefined;
  let best: ContinueChoice<Game> | undefined;
  for (const game of ownedGames) {
    const entry = installedEntry(installed, game.slug);
    if (!entry?.lastPlayed) continue;
    if (!best || entry.playtimeMin > best.entry.playtimeMin) best = { game, entry };
  }
  return best;
}

export interface DownloadRow<Entry, Game> {
  entry: Entry;
  game: Game;
}

export interface DownloadRows<Entry, Game> {
  current: DownloadRow<Entry, Game> | undefined;
  queue: DownloadRow<Entry, Game>[];
}

/** The download list with its games: the first shown entry is the current download, the rest the queue. */
export function downloadRows<Entry extends { slug: string }, Game extends Slugged>(
  games: readonly Game[],
  downloads: readonly Entry[],
): DownloadRows<Entry, Game> {
  const [current, ...queue] = downloads.flatMap((entry) => {
    const game = gameOf(games, entry.slug);
    return game ? [{ entry, game }] : [];
  });
  return { current, queue };
}
