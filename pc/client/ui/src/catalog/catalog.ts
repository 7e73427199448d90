// The catalogue every view draws from: three page-level lists, filled at start from the cached
// server answer (or the demonstration list), then replaced once by the server's current list.
import { invoke, isInShell } from '../bridge/native';
import { toCatalogGame, type CatalogGame } from './catalogGame';
import type { GameSummary } from './gameSummary';
import { placeholderCatalog } from './placeholderCatalog';

/** The page's window event raised when the catalogue was replaced. */
export const catalogUpdatedEvent = 'catalog-updated';

/** The last server answer that mapped, as JSON text. */
export const catalogCacheKey = 'zumi-remote-games-v2';

/** The games, in the server's order. Replaced in place: holders see the new content. */
export const catalogGames: CatalogGame[] = [];
/** Slugs of the featured games, first shown first. */
export const featuredSlugs: string[] = [];
/** Every genre of the catalogue once, in French order. */
export const catalogGenres: string[] = [];

const featuredFallbackCount = 5;
const genreOrder = new Intl.Collator('fr');

function replaceContent<T>(list: T[], items: readonly T[]): void {
  list.length = 0;
  for (const item of items) list.push(item);
}

export function findGame(slug: string): CatalogGame | undefined {
  return catalogGames.find((game) => game.slug === slug);
}

export function isDownloadable(slug: string): boolean {
  return findGame(slug)?.download !== undefined;
}

/** Starts or resumes the native download of a downloadable game. */
export function startInstall(slug: string): Promise<null> {
  const game = findGame(slug);
  const download = game?.download;
  if (!game || !download) return Promise.reject(new Error(`Jeu non téléchargeable : ${slug}`));
  return invoke<null>('install_game', {
    slug,
    urls: download.mirrors,
    size: download.size,
    sha256: download.sha256,
    launch: download.launch,
    version: game.version,
  });
}

/** A server list mapped and ready to apply; mapping fails as a whole on one bad record. */
interface MappedCatalog {
  summaries: readonly GameSummary[];
  games: CatalogGame[];
}

function mapCatalog(list: unknown): MappedCatalog {
  if (!Array.isArray(list)) throw new TypeError('Le catalogue n’est pas une liste.');
  const summaries = list as GameSummary[];
  return { summaries, games: summaries.map(toCatalogGame) };
}

function featuredOrder(summaries: readonly GameSummary[]): string[] {
  const ranked = summaries.filter((summary) => summary.featured_rank != null);
  if (ranked.length === 0) {
    return summaries.slice(0, featuredFallbackCount).map((summary) => summary.slug);
  }
  // The sort is stable: equal ranks keep the list's order.
  return ranked
    .sort((a, b) => (a.featured_rank as number) - (b.featured_rank as number))
    .map((summary) => summary.slug);
}

/** Replaces the catalogue unless the mapped list equals the one shown; true when it changed. */
function commitCatalog({ summaries, games }: MappedCatalog): boolean {
  if (JSON.stringify(games) === JSON.stringify(catalogGames)) return false;
  replaceContent(catalogGames, games);
  replaceContent(featuredSlugs, featuredOrder(summaries));
  replaceContent(
    catalogGenres,
    [...new Set(games.flatMap((game) => game.genres))].sort(genreOrder.compare),
  );
  return true;
}

/** Maps and applies a server list; true when the catalogue changed. Throws, changing nothing, when a record cannot be mapped. */
export function applyCatalog(list: readonly GameSummary[]): boolean {
  return commitCatalog(mapCatalog(list));
}

/** Fills the catalogue from the cache or the compiled-in list, synchronously. */
export function loadCachedCatalog(): void {
  try {
    const cached = localStorage.getItem(catalogCacheKey);
    applyCatalog(cached ? (JSON.parse(cached) as GameSummary[]) : placeholderCatalog);
  } catch {
    try {
      localStorage.removeItem(catalogCacheKey);
    } catch {
      // Storage unavailable: nothing cached to remove.
    }
    applyCatalog(placeholderCatalog);
  }
}

/**
 * Asks the native side for the catalogue; true when it changed. The answer is cached only once
 * it has mapped, so a bad answer never replaces the last good cache. On failure the catalogue
 * stays as it was.
 */
export async function refreshCatalog(): Promise<boolean> {
  if (!isInShell()) return false;
  try {
    const answer = await invoke<unknown>('list_games');
    const mapped = mapCatalog(answer);
    localStorage.setItem(catalogCacheKey, JSON.stringify(answer));
    return commitCatalog(mapped);
  } catch (failure) {
    console.warn('Catalogue en ligne indisponible :', failure);
    return false;
  }
}
