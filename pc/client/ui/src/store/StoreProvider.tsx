// The store offered to every component below `StoreProvider`, and the hooks that read it.
import { createContext, useContext, useEffect, useSyncExternalStore, type ReactNode } from 'react';
import type { Store, StoreValue } from './createStore';
import { installedEntry, type GameStatus } from './types';

const StoreContext = createContext<Store | null>(null);

/** Offers `store` below it and runs its synchronisation while mounted. */
export function StoreProvider({ store, children }: { store: Store; children: ReactNode }) {
  useEffect(() => store.start(), [store]);
  return <StoreContext.Provider value={store}>{children}</StoreContext.Provider>;
}

/** The store value; draws again on every change. */
export function useStore(): StoreValue {
  const store = useContext(StoreContext);
  if (!store) throw new Error('useStore hors de StoreProvider');
  return useSyncExternalStore(store.subscribe, store.getSnapshot);
}

/** Where one game stands for the user: installed, downloading, owned or in the store. */
export function gameStatus(value: Pick<StoreValue, 'installed' | 'downloads' | 'owned'>, slug: string): GameStatus {
  const installed = installedEntry(value.installed, slug);
  if (installed) return { kind: 'installed', installed };
  const download = value.downloads.find((entry) => entry.slug === slug);
  if (download) return { kind: 'downloading', download };
  return value.owned.includes(slug) ? { kind: 'owned' } : { kind: 'store' };
}

export function useGameState(slug: string): GameStatus {
  return gameStatus(useStore(), slug);
}
