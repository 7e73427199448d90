// The persisted part of the store in local storage: read back entry by entry (one bad member
// drops only itself), filtered against a usable server catalogue, and written as compact JSON.
import { findGame, isDownloadable, type CatalogSnapshot } from '../catalog/catalog';
import { emptyState, type DownloadEntry, type InstalledEntry, type StoreState } from './types';

export const storeStateKey = 'zumi-store-state-v2';

const phases = new Set(['download', 'verify', 'extract']);

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);
const isAmount = (value: unknown): value is number =>
  typeof value === 'number' && Number.isFinite(value) && value >= 0;

function slugList(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  return [...new Set(value.filter((slug): slug is string => typeof slug === 'string'))];
}

function installedMap(value: unknown): Record<string, InstalledEntry> {
  if (!isRecord(value)) return {};
  const entries: [string, InstalledEntry][] = [];
  for (const [slug, entry] of Object.entries(value)) {
    if (!isRecord(entry) || !isAmount(entry.playtimeMin)) continue;
    if (entry.lastPlayed !== null && typeof entry.lastPlayed !== 'string') continue;
    entries.push([slug, { playtimeMin: entry.playtimeMin, lastPlayed: entry.lastPlayed }]);
  }
  return Object.fromEntries(entries);
}

function downloadEntry(value: unknown): DownloadEntry | undefined {
  if (!isRecord(value)) return undefined;
  const { slug, doneMb, paused, speed, totalMb, phase } = value;
  if (typeof slug !== 'string' || !isAmount(doneMb) || typeof paused !== 'boolean' || !isAmount(speed)) {
    return undefined;
  }
  if (totalMb !== undefined && !isAmount(totalMb)) return undefined;
  if (phase !== undefined && !(typeof phase === 'string' && phases.has(phase))) return undefined;
  return {
    slug,
    doneMb,
    paused,
    speed,
    ...(totalMb !== undefined && { totalMb }),
    ...(phase !== undefined && { phase: phase as DownloadEntry['phase'] }),
  };
}

function downloadList(value: unknown): DownloadEntry[] {
  if (!Array.isArray(value)) return [];
  const seen = new Set<string>();
  const entries: DownloadEntry[] = [];
  for (const item of value) {
    const entry = downloadEntry(item);
    if (!entry || seen.has(entry.slug)) continue;
    seen.add(entry.slug);
    entries.push(entry);
  }
  return entries;
}

/** What the text holds, member by member; anything unreadable is left out. */
export function parseStoreState(text: string | null): StoreState {
  if (!text) return emptyState();
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return emptyState();
  }
  if (!isRecord(parsed)) return emptyState();
  return {
    owned: slugList(parsed.owned),
    installed: installedMap(parsed.installed),
    downloads: downloadList(parsed.downloads),
    wishlist: slugList(parsed.wishlist),
  };
}

/**
 * An entry of a native download: its game is downloadable, or the entry carries the archive's
 * size or a phase, which only native downloads have (the catalogue at start may not know the game).
 */
const isNativeDownload = (entry: DownloadEntry, catalog: CatalogSnapshot) =>
  isDownloadable(catalog, entry.slug) || entry.totalMb !== undefined || entry.phase !== undefined;

/**
 * The state as it starts: entries of games missing from the catalogue are dropped only when the
 * catalogue is a non-empty server list (the demonstration list or an empty one says nothing of
 * the user's real games); native downloads come back paused, as no job of theirs runs any more.
 */
export function restoreStoreState(saved: StoreState, catalog: CatalogSnapshot): StoreState {
  const filtering = catalog.fromServer && catalog.games.length > 0;
  const known = (slug: string) => !filtering || findGame(catalog, slug) !== undefined;
  return {
    owned: saved.owned.filter(known),
    installed: Object.fromEntries(Object.entries(saved.installed).filter(([slug]) => known(slug))),
    downloads: saved.downloads
      .filter((entry) => known(entry.slug))
      .map((entry) =>
        isNativeDownload(entry, catalog) ? { ...entry, paused: true, speed: 0, phase: 'download' } : entry,
      ),
    wishlist: saved.wishlist.filter(known),
  };
}

export function loadStoreState(storage: Storage, catalog: CatalogSnapshot): StoreState {
  let text: string | null = null;
  try {
    text = storage.getItem(storeStateKey);
  } catch {
    // Storage unavailable: start empty.
  }
  return restoreStoreState(parseStoreState(text), catalog);
}

export function saveStoreState(storage: Storage, { owned, installed, downloads, wishlist }: StoreState): void {
  try {
    storage.setItem(storeStateKey, JSON.stringify({ owned, installed, downloads, wishlist }));
  } catch {
    // A full or refused storage is not handled: the state lives on in memory.
  }
}
