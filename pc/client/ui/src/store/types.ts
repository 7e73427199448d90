// The records of the store: what is kept across restarts, what lives in memory only, and what
// the views read of one game.
import type { User } from '../bridge/commands';

export type { User } from '../bridge/commands';

export interface InstalledEntry {
  /** Minutes played. */
  playtimeMin: number;
  /** null: never launched from this page; otherwise a display text ("Aujourd'hui"). */
  lastPlayed: string | null;
}

export type DownloadPhase = 'download' | 'verify' | 'extract';

export interface DownloadEntry {
  slug: string;
  /** Megabytes (1,000,000 bytes) received. */
  doneMb: number;
  paused: boolean;
  /** Megabytes per second; 0 while paused, waiting or installing. */
  speed: number;
  /** Downloadable games only: the archive's size in megabytes. */
  totalMb?: number;
  /** Downloadable games only. */
  phase?: DownloadPhase;
}

/** The persisted record. */
export interface StoreState {
  owned: string[];
  installed: Record<string, InstalledEntry>;
  /** The queue; the first entry is the current download. */
  downloads: DownloadEntry[];
  wishlist: string[];
}

export type ToastTone = 'info' | 'success';

export interface Toast {
  id: number;
  text: string;
  tone: ToastTone;
}

export type AuthMode = 'login' | 'register';

export type View = 'home' | 'catalog' | 'library' | 'downloads' | 'wishlist' | 'settings' | 'game';

export interface Route {
  view: View;
  /** Used only with "game". */
  slug?: string;
  /** Used only with "catalog": the search query. */
  query?: string;
}

export type GameStatus =
  | { kind: 'installed'; installed: InstalledEntry }
  | { kind: 'downloading'; download: DownloadEntry }
  | { kind: 'owned' }
  | { kind: 'store' };

export const emptyState = (): StoreState => ({ owned: [], installed: {}, downloads: [], wishlist: [] });

/** Everything the store holds besides its actions. */
export interface StoreData extends StoreState {
  /** Plus 1 at every replacement of the catalogue. */
  catalogVersion: number;
  user: User | null;
  authOpen: AuthMode | null;
  /** Oldest first. */
  toasts: Toast[];
  route: Route;
  /** Earlier routes, oldest first, at most 21. */
  history: Route[];
}

/** The installed entry of a slug; own members only, so a slug such as "constructor" is safe. */
export function installedEntry(installed: StoreState['installed'], slug: string): InstalledEntry | undefined {
  return Object.hasOwn(installed, slug) ? installed[slug] : undefined;
}
