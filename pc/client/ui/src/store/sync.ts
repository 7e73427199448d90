// How the native side's answers about installed games, the library and the wishlist change the
// persisted state.
import type { InstalledGame, LibraryEntry, WishlistEntry } from '../bridge/commands';
import { findGame, type CatalogSnapshot } from '../catalog/catalog';
import { freshInstall } from './progress';
import { installedEntry, type StoreState } from './types';

const appendNew = (list: readonly string[], slugs: readonly string[]) => [
  ...new Set([...list, ...slugs]),
];

/**
 * Downloadable games found on disk are installed and owned, the others lose their installed
 * entry; `settled` tells which slugs changed since the question was sent (their answer is stale).
 */
export function applyInstalledGames(
  state: StoreState,
  catalog: CatalogSnapshot,
  answer: readonly InstalledGame[],
  settled: (slug: string) => boolean,
): Partial<StoreState> {
  const onDisk = new Set(answer.map((game) => game.slug));
  const installed = { ...state.installed };
  const found: string[] = [];
  for (const game of catalog.games) {
    if (!game.download || settled(game.slug)) continue;
    if (onDisk.has(game.slug)) {
      if (!installedEntry(installed, game.slug)) installed[game.slug] = freshInstall();
      found.push(game.slug);
    } else {
      delete installed[game.slug];
    }
  }
  return { installed, owned: appendNew(state.owned, found) };
}

/** Owned games of the library are added; play time is only ever raised. */
export function applyLibrary(
  state: StoreState,
  catalog: CatalogSnapshot,
  answer: readonly LibraryEntry[],
): Partial<StoreState> {
  const known = answer.filter((entry) => findGame(catalog, entry.slug));
  const installed = { ...state.installed };
  for (const entry of answer) {
    const local = installedEntry(installed, entry.slug);
    const minutes = entry.playtime_minutes ?? 0;
    if (local && minutes > local.playtimeMin) installed[entry.slug] = { ...local, playtimeMin: minutes };
  }
  return { owned: appendNew(state.owned, known.map((entry) => entry.slug)), installed };
}

/** The server's wishlist, its known games in its order, replaces the local one. */
export function applyWishlist(catalog: CatalogSnapshot, answer: readonly WishlistEntry[]): Partial<StoreState> {
  return { wishlist: [...new Set(answer.map((entry) => entry.slug).filter((slug) => findGame(catalog, slug)))] };
}
