// The catalogue every view draws from, held in one `Catalog` object: filled at start from the
// cached server answer (or the demonstration list), then replaced once by the server's current
// list. Each replacement is a new snapshot announced to the subscribers, so the store and the
// views that read it draw again.
import { invoke, isInShell } from '../bridge/native';
import { toCatalogGame, type CatalogGame } from './catalogGame';
import type { GameSummary } from './gameSummary';
import { placeholderCatalog } from './placeholderCatalog';

/** The last server answer that mapped, as JSON text. */
export const catalogCacheKey = 'zumi-remote-games-v2';

/** One state of the catalogue; never changed, replaced whole. */
export interface CatalogSnapshot {
  /** The games, in the server's order. */
  readonly games: readonly CatalogGame[];
  /** Slugs of the featured games, first shown first. */
  readonly featuredSlugs: readonly string[];
  /** Every genre of the catalogue once, in French order. */
  readonly genres: readonly string[];
  /** True when the list came from the server (answered now or cached), false for the demonstration list. */
  readonly fromServer: boolean;
}

export interface Catalog {
  snapshot(): CatalogSnapshot;
  /** Calls `listener` after every replacement; returns the function that ends it. */
  subscribe(listener: () => void): () => void;
  /** Maps and applies a list; true when it changed. Throws, changing nothing, when a record cannot be mapped. */
  apply(list: readonly GameSummary[], fromServer?: boolean): boolean;
  /** Fills the catalogue from the cache or the compiled-in list, synchronously. */
  loadCached(): void;
  /** Asks the native side for the catalogue; true when it changed. Never rejects. */
  refresh(): Promise<boolean>;
}

const emptySnapshot: CatalogSnapshot = { games: [], featuredSlugs: [], genres: [], fromServer: false };
const featuredFallbackCount = 5;
const genreOrder = new Intl.Collator('fr');

export function findGame(catalog: CatalogSnapshot, slug: string): CatalogGame | undefined {
  return catalog.games.find((game) => game.slug === slug);
}

export function isDownloadable(catalog: CatalogSnapshot, slug: string): boolean {
  return findGame(catalog, slug)?.download !== undefined;
}

/** Starts or resumes the native download of a downloadable game. */
export function startInstall(game: CatalogGame): Promise<null> {
  const download = game.download;
  if (!download) return Promise.reject(new Error(`Jeu non téléchargeable : ${game.slug}`));
  return invoke('install_game', {
    slug: game.slug,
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

function forgetCache(): void {
  try {
    localStorage.removeItem(catalogCacheKey);
  } catch {
    // Storage unavailable: nothing cached to remove.
  }
}

/**
 * Keeps the answer for the next start. When storage refuses it (a list beyond the quota), the
 * older answer stays: the next start shows it at once, real games and all, and its refresh
 * replaces it, as after any change on the server.
 */
function cacheAnswer(answer: unknown): void {
  try {
    localStorage.setItem(catalogCacheKey, JSON.stringify(answer));
  } catch {
    // Refused: storage still holds the older answer.
  }
}

export function createCatalog(): Catalog {
  let current = emptySnapshot;
  const listeners = new Set<() => void>();

  /** Replaces the catalogue unless the mapped list equals the one shown; true when it changed. */
  function commit({ summaries, games }: MappedCatalog, fromServer: boolean): boolean {
    if (JSON.stringify(games) === JSON.stringify(current.games)) return false;
    current = {
      games,
      featuredSlugs: featuredOrder(summaries),
      genres: [...new Set(games.flatMap((game) => game.genres))].sort(genreOrder.compare),
      fromServer,
    };
    for (const listener of [...listeners]) listener();
    return true;
  }

  const catalog: Catalog = {
    snapshot: () => current,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    apply: (list, fromServer = true) => commit(mapCatalog(list), fromServer),
    loadCached() {
      try {
        const cached = localStorage.getItem(catalogCacheKey);
        if (cached) catalog.apply(JSON.parse(cached) as GameSummary[]);
        else catalog.apply(placeholderCatalog, false);
      } catch {
        forgetCache();
        catalog.apply(placeholderCatalog, false);
      }
    },
    /**
     * The answer is cached only once it has mapped, so a bad answer never replaces the last
     * good cache; it is shown whether or not storage takes it. On failure the catalogue stays as
     * it was.
     */
    async refresh() {
      if (!isInShell()) return false;
      try {
        const answer: unknown = await invoke('list_games');
        const mapped = mapCatalog(answer);
        cacheAnswer(answer);
        return commit(mapped, true);
      } catch (failure) {
        console.warn('Catalogue en ligne indisponible :', failure);
        return false;
      }
    },
  };
  return catalog;
}
