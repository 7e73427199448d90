// What the game's action button shows, read from the store; the button draws again only when
// that changes (a download's progress draws it at each whole percent, not at each event).
import { findGame } from '../catalog/catalog';
import { gameStatus, useStoreSelection } from '../store/StoreProvider';
import type { StoreValue } from '../store/createStore';
import { gameActionState, type GameActionState } from './gameAction';

function selectState(store: StoreValue, slug: string): GameActionState | null {
  const game = findGame(store.catalog, slug);
  if (!game) return null;
  return gameActionState({
    status: gameStatus(store, slug),
    game,
    // The first entry shown: entries whose game the catalogue lacks are passed over, as in the views.
    isFirstDownload: store.downloads.find((entry) => findGame(store.catalog, entry.slug))?.slug === slug,
    user: store.user,
  });
}

const sameParams = (a: GameActionState['params'], b: GameActionState['params']) =>
  a === b || (a !== undefined && b !== undefined && Object.keys(a).length === Object.keys(b).length && Object.keys(a).every((key) => a[key] === b[key]));

function sameState(a: GameActionState | null, b: GameActionState | null): boolean {
  if (a === null || b === null) return a === b;
  const keys = Object.keys(a) as (keyof GameActionState)[];
  if (keys.length !== Object.keys(b).length) return false;
  return keys.every((key) => (key === 'params' ? sameParams(a.params, b.params) : a[key] === b[key]));
}

export function useGameActionState(slug: string): GameActionState | null {
  return useStoreSelection((store) => selectState(store, slug), sameState);
}
