// The catalogue view's list: the search matches of the route's query, narrowed to a genre and
// ordered by the chosen sort. Every step returns a new list; the catalogue is never reordered.
import type { CatalogGame } from './catalogGame';
import { searchGames, type SearchableGame } from './search';

export const catalogSortKeys = ['popular', 'rating', 'priceAsc', 'priceDesc'] as const;
export type CatalogSortKey = (typeof catalogSortKeys)[number];

/** The dictionary key of a sort's label. */
export function catalogSortLabelKey(key: CatalogSortKey): `catalog.sort.${CatalogSortKey}` {
  return `catalog.sort.${key}`;
}

export type SortableGame = SearchableGame & Pick<CatalogGame, 'rating' | 'priceMga' | 'genres'>;

const comparators: Record<CatalogSortKey, (a: SortableGame, b: SortableGame) => number> = {
  popular: (a, b) => b.popularity - a.popularity,
  rating: (a, b) => b.rating - a.rating,
  priceAsc: (a, b) => a.priceMga - b.priceMga,
  priceDesc: (a, b) => b.priceMga - a.priceMga,
};

/**
 * A stable sort into a new list: equal games keep their order. With a query, "popular" keeps the
 * relevance order of the search as it is.
 */
export function sortGames<Game extends SortableGame>(
  games: readonly Game[],
  key: CatalogSortKey,
  hasQuery: boolean,
): Game[] {
  if (key === 'popular' && hasQuery) return [...games];
  return [...games].sort(comparators[key]);
}

/** The games that hold the genre; all of them when no genre is chosen. */
export function filterByGenre<Game extends Pick<CatalogGame, 'genres'>>(
  games: readonly Game[],
  genre: string | null,
): Game[] {
  return genre === null ? [...games] : games.filter((game) => game.genres.includes(genre));
}

/** A click on a genre chip: chooses it, or clears the choice when it was the chosen one. */
export function toggleGenre(chosen: string | null, clicked: string): string | null {
  return chosen === clicked ? null : clicked;
}

export interface CatalogListChoice {
  /** The route's query, as it comes. */
  query: string | undefined;
  genre: string | null;
  sort: CatalogSortKey;
}

/** What the catalogue view lists for its query, genre and sort. */
export function catalogList<Game extends SortableGame>(
  games: readonly Game[],
  { query, genre, sort }: CatalogListChoice,
): Game[] {
  const trimmed = query?.trim() ?? '';
  return sortGames(filterByGenre(searchGames(games, trimmed), genre), sort, trimmed !== '');
}
