import { describe, expect, it } from 'vitest';
import { catalogGame, catalogOf } from '../../tests/support/catalogGame';
import { normalizeSearch, searchGames, searchScore, trigramSimilarity } from './search';

describe('normalizeSearch', () => {
  it.each([
    ['ÎLE', 'ile'],
    ['ile', 'ile'],
    ["L'Île", 'l ile'],
    ['  Zébu   Run!! 2 ', 'zebu run 2'],
    ['!!!', ''],
    ['Cœur Straße', 'c ur stra e'],
    ['', ''],
  ])('%j gives %j', (text, normalized) => {
    expect(normalizeSearch(text)).toBe(normalized);
  });
});

describe('trigramSimilarity', () => {
  it.each([
    ['dragn', 'dragon', 4 / 9],
    ['agon', 'dragon', 3 / 9],
    ['valey', 'valley', 5 / 8],
    ['dra', 'dragon', 3 / 8],
    ['dragon', 'dragon', 1],
    ['xyz', 'dragon', 0],
    ['aaaa', 'aaaa', 1],
  ])('%s against %s is %d', (a, b, similarity) => {
    expect(trigramSimilarity(a, b)).toBeCloseTo(similarity, 10);
    expect(trigramSimilarity(b, a)).toBeCloseTo(similarity, 10);
  });
});

describe('searchScore', () => {
  const dragonValley = catalogGame({ title: 'Dragon Valley', studio: 'Studio Nord', genres: ['Action'], tags: ['Épique'] });
  it.each([
    ['title start', 'drag', 1],
    ['whole title', 'dragon valley', 1],
    ['word start in the title', 'valley', 0.9],
    ['every word begins a word', 'dra val', 0.7],
    ['a word of the studio, genres or tags', 'epi', 0.7],
    ['inside a word, trigrams too far', 'agon', 0],
    ['one typing error', 'dragn', 0.5 * (4 / 9)],
    ['a missing letter', 'valey', 0.3125],
    ['each word close by trigrams', 'drago valey', 0.3125],
    ['rules never mix: one word starts, one only resembles', 'dra valey', 0],
    ['two characters beginning no word', 'zz', 0],
    ['two characters beginning a word', 'va', 0.9],
  ])('%s: %j scores %d', (_, query, score) => {
    expect(searchScore(dragonValley, query)).toBeCloseTo(score, 10);
  });

  it('needs at least three characters to match by trigrams', () => {
    const game = catalogGame({ title: 'Ox' });
    expect(searchScore(game, 'ox')).toBe(1);
    expect(searchScore(game, 'xo')).toBe(0);
  });
});

describe('searchGames', () => {
  const catalog = catalogOf(
    { title: 'Kart Rally', popularity: 10 },
    { title: 'Super Kart', popularity: 50 },
    { title: 'Karting Pro', popularity: 20 },
    { title: 'Mini Kart', popularity: 50 },
    { title: 'Farm Life', popularity: 90 },
  );
  const slugs = (games: { slug: string }[]) => games.map((game) => game.slug);

  it('orders by score, then popularity, then catalogue order, and drops non-matches', () => {
    expect(slugs(searchGames(catalog, 'kart'))).toEqual(['game-3', 'game-1', 'game-2', 'game-4']);
  });

  it.each([[''], ['   '], ['!!!']])('the query %j gives the whole catalogue in its order', (query) => {
    expect(slugs(searchGames(catalog, query))).toEqual(slugs(catalog));
  });

  it('never hands out or changes the catalogue itself', () => {
    const before = slugs(catalog);
    for (const query of ['', 'kart']) {
      const result = searchGames(catalog, query);
      expect(result).not.toBe(catalog);
      result.reverse();
    }
    expect(slugs(catalog)).toEqual(before);
  });

  it('ranks by trigrams each game by its own closest words, across games that share words', () => {
    const sharing = catalogOf(
      { title: 'Valley Farm', popularity: 90 },
      { title: 'Dragons of the Valley', popularity: 50 },
      { title: 'Dragon Quest', popularity: 50 },
      { title: 'Dragon Valley', popularity: 10 },
    );
    expect(slugs(searchGames(sharing, 'drago valey'))).toEqual(['game-4', 'game-2']);
  });

  it('finds nothing for a query that matches no game', () => {
    expect(searchGames(catalog, 'qqq')).toEqual([]);
  });
});
