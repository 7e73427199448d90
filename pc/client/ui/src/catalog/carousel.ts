// The home carousel's slides and their order over time.
import type { CatalogGame } from './catalogGame';

/** The featured games in the featured order; a slug without a game is passed over. */
export function featuredGames<Game extends Pick<CatalogGame, 'slug'>>(
  games: readonly Game[],
  featuredSlugs: readonly string[],
): Game[] {
  return featuredSlugs.flatMap((slug) => games.find((game) => game.slug === slug) ?? []);
}

/** The index itself while it is inside a list of `count`, else the first (after the list shrank). */
export function indexWithin(index: number, count: number): number {
  return index >= 0 && index < count ? index : 0;
}

/** The slide after `index`; after the last one, the first. */
export function nextSlideIndex(index: number, count: number): number {
  return count > 0 ? (indexWithin(index, count) + 1) % count : 0;
}

/** The line under a slide's thumbnail: full before the current slide, growing on it, empty after it. */
export type SlideLine = 'done' | 'current' | 'ahead';

export function slideLine(slide: number, current: number): SlideLine {
  if (slide < current) return 'done';
  return slide === current ? 'current' : 'ahead';
}
