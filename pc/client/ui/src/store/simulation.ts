// The demonstration download of games the native side does not handle: one tick advances the
// first running entry of such a game, in queue order.
import { findGame, type CatalogSnapshot } from '../catalog/catalog';
import { freshInstall } from './progress';
import type { StoreState } from './types';

export const simulationTickMs = 500;

/** One tick moves sixty times what the shown speed would move in half a second. */
const tickFactor = 30;
const minSpeed = 2;
const speedRange = 2;

/** `random` gives a number from 0 up to, not including, 1. */
export function simulationTick(
  state: StoreState,
  catalog: CatalogSnapshot,
  random: () => number,
): Partial<StoreState> | null {
  const simulated = (slug: string) => {
    const game = findGame(catalog, slug);
    return game !== undefined && game.download === undefined;
  };
  const current = state.downloads.find((entry) => !entry.paused && simulated(entry.slug));
  if (!current) return null;
  const size = findGame(catalog, current.slug)!.sizeMb;
  const speed = minSpeed + random() * speedRange;
  const done = Math.min(size, current.doneMb + tickFactor * speed);
  if (done >= size) {
    return {
      downloads: state.downloads.filter((entry) => entry !== current),
      installed: { ...state.installed, [current.slug]: freshInstall() },
    };
  }
  return {
    downloads: state.downloads.map((entry) => {
      if (entry === current) return { ...entry, doneMb: done, speed };
      return simulated(entry.slug) ? { ...entry, speed: 0 } : entry;
    }),
  };
}
