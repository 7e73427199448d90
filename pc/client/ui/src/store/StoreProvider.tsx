// The store offered to every component below `StoreProvider`, and the hooks that read it. A
// component draws again only when what it read of the store changed: a download's progress,
// many times a second, draws only what shows that download.
import { createContext, useContext, useEffect, useMemo, useRef, useSyncExternalStore, type ReactNode } from 'react';
import type { Store, StoreValue } from './createStore';
import { storeReader } from './storeReader';
import { installedEntry, type GameStatus } from './types';

const StoreContext = createContext<Store | null>(null);

/** Offers `store` below it and runs its synchronisation while mounted. */
export function StoreProvider({ store, children }: { store: Store; children: ReactNode }) {
  useEffect(() => store.start(), [store]);
  return <StoreContext.Provider value={store}>{children}</StoreContext.Provider>;
}

function useStoreContext(): Store {
  const store = useContext(StoreContext);
  if (!store) throw new Error('useStore hors de StoreProvider');
  return store;
}

/**
 * What `select` makes of the store; draws again only when a change of the store makes a
 * selection that `same` tells apart from the last one.
 */
export function useStoreSelection<T>(select: (value: StoreValue) => T, same: (a: T, b: T) => boolean = Object.is): T {
  const store = useStoreContext();
  const last = useRef<{ value: T } | null>(null);
  const selection = () => {
    const next = select(store.getSnapshot());
    if (last.current && same(last.current.value, next)) return last.current.value;
    last.current = { value: next };
    return next;
  };
  return useSyncExternalStore(store.subscribe, selection);
}

/**
 * The store value; draws again when a member this component has read changes (the actions
 * never do). Each read gives the store's value of the moment, during the draw or later (a part
 * shown since, a handler), and is compared at every store change with what the store then holds.
 */
export function useStore(): StoreValue {
  const store = useStoreContext();
  const reader = useMemo(() => storeReader(store), [store]);
  const version = useSyncExternalStore(store.subscribe, reader.version);
  // A new value object at each change, for the hooks and memos that depend on it.
  return useMemo(() => reader.value(), [reader, version]);
}

/** Where one game stands for the user: installed, downloading, owned or in the store. */
export function gameStatus(value: Pick<StoreValue, 'installed' | 'downloads' | 'owned'>, slug: string): GameStatus {
  const installed = installedEntry(value.installed, slug);
  if (installed) return { kind: 'installed', installed };
  const download = value.downloads.find((entry) => entry.slug === slug);
  if (download) return { kind: 'downloading', download };
  return value.owned.includes(slug) ? { kind: 'owned' } : { kind: 'store' };
}

/** Two statuses of one game that show the same. */
export function sameStatus(a: GameStatus, b: GameStatus): boolean {
  if (a.kind === 'installed' && b.kind === 'installed') return a.installed === b.installed;
  if (a.kind === 'downloading' && b.kind === 'downloading') return a.download === b.download;
  return a.kind === b.kind;
}

/** The game's status; draws again only when that game's status changes. */
export function useGameState(slug: string): GameStatus {
  return useStoreSelection((value) => gameStatus(value, slug), sameStatus);
}

/** Whether the game is installed, downloading, owned or in the store; draws again only when that changes. */
export function useGameKind(slug: string): GameStatus['kind'] {
  return useStoreSelection((value) => gameStatus(value, slug).kind);
}
