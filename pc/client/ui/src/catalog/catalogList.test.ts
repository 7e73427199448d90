import { describe, expect, it } from 'vitest';
import { catalogOf } from '../../tests/support/catalogGame';
import {
  catalogList,
  catalogSortKeys,
  catalogSortLabelKey,
  filterByGenre,
  sortGames,
  toggleGenre,
  type CatalogSortKey,
} from './catalogList';

const catalog = catalogOf(
  { title: 'Kart Rally', popularity: 10, rating: 4.5, priceMga: 15000, genres: ['Course'] },
  { title: 'Farm Life', popularity: 90, rating: 4.8, priceMga: 0, genres: ['Simulation'] },
  { title: 'Super Kart', popularity: 50, rating: 4.5, priceMga: 25000, genres: ['Course', 'Action'] },
  { title: 'Karting Pro', popularity: 50, rating: 4.2, priceMga: 15000, genres: ['Course'] },
  { title: 'Island Quest', popularity: 70, rating: 4.8, priceMga: 30000, genres: ['Aventure'] },
);
const slugs = (games: { slug: string }[]) => games.map((game) => game.slug.replace('game-', ''));

describe('sortGames', () => {
  it.each([
    ['popular', '2 5 3 4 1'],
    ['rating', '2 5 1 3 4'],
    ['priceAsc', '2 1 4 3 5'],
    ['priceDesc', '5 3 1 4 2'],
  ] as const)('%s without a query, ties in catalogue order: %s', (key, order) => {
    expect(slugs(sortGames(catalog, key, false)).join(' ')).toBe(order);
  });

  it('keeps the given order under "popular" with a query', () => {
    const relevance = [catalog[3], catalog[0], catalog[2]].filter((game) => game !== undefined);
    expect(sortGames(relevance, 'popular', true)).toEqual(relevance);
  });

  it('returns a new list and leaves its input as it was', () => {
    const before = slugs(catalog);
    for (const key of catalogSortKeys) expect(sortGames(catalog, key, false)).not.toBe(catalog);
    expect(slugs(catalog)).toEqual(before);
  });

  it('names each sort by its label key, in the select order', () => {
    expect(catalogSortKeys.map(catalogSortLabelKey)).toEqual([
      'catalog.sort.popular',
      'catalog.sort.rating',
      'catalog.sort.priceAsc',
      'catalog.sort.priceDesc',
    ]);
  });
});

describe('genres', () => {
  it.each([
    [null, '1 2 3 4 5'],
    ['Course', '1 3 4'],
    ['Action', '3'],
    ['Horreur', ''],
  ])('the genre %s keeps %j', (genre, kept) => {
    expect(slugs(filterByGenre(catalog, genre)).join(' ')).toBe(kept);
  });

  it.each([
    [null, 'Course', 'Course'],
    ['Course', 'Action', 'Action'],
    ['Course', 'Course', null],
  ])('chosen %s, clicked %s: %s', (chosen, clicked, next) => {
    expect(toggleGenre(chosen, clicked)).toBe(next);
  });
});

describe('catalogList', () => {
  const list = (query: string | undefined, genre: string | null, sort: CatalogSortKey) =>
    slugs(catalogList(catalog, { query, genre, sort })).join(' ');

  it.each([
    ['no query: the whole catalogue by popularity', undefined, null, 'popular', '2 5 3 4 1'],
    ['an empty query counts as none', '  ', null, 'popular', '2 5 3 4 1'],
    ['a query under "popular": the search order', ' kart ', null, 'popular', '4 1 3'],
    ['a query under another sort: ties keep the search order', 'kart', null, 'priceAsc', '4 1 3'],
    ['a query and a genre', 'kart', 'Action', 'popular', '3'],
    ['a genre without a query', undefined, 'Course', 'rating', '1 3 4'],
    ['punctuation only: the catalogue order under "popular"', '!!!', null, 'popular', '1 2 3 4 5'],
    ['nothing matches', 'zzz', null, 'popular', ''],
  ] as const)('%s', (_, query, genre, sort, order) => {
    expect(list(query, genre, sort)).toBe(order);
  });

  it('restores the search order when "popular" is chosen again', () => {
    const byRelevance = list('kart', null, 'popular');
    list('kart', null, 'rating');
    expect(list('kart', null, 'popular')).toBe(byRelevance);
  });
});
