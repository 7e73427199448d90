// Ranking of the in-memory catalogue against a typed query. Forgives accents, case, punctuation
// and small typing errors: title starts first, then word starts, then letter trigrams.
import type { CatalogGame } from './catalogGame';

/** What the ranking reads of a game. */
export type SearchableGame = Pick<CatalogGame, 'title' | 'studio' | 'genres' | 'tags' | 'popularity'>;

const combiningMarks = /[\u0300-\u036f]/g;
const separators = /[^a-z0-9]+/g;

/** Lower-case a to z, digits and single spaces, without accents or surrounding spaces. */
export function normalizeSearch(text: string): string {
  return text
    .normalize('NFD')
    .replace(combiningMarks, '')
    .toLowerCase()
    .replace(separators, ' ')
    .trim();
}

function trigrams(word: string): Set<string> {
  const padded = `  ${word} `;
  const pieces = new Set<string>();
  for (let start = 0; start + 3 <= padded.length; start += 1) pieces.add(padded.slice(start, start + 3));
  return pieces;
}

function sharedTrigramShare(first: ReadonlySet<string>, second: ReadonlySet<string>): number {
  let common = 0;
  for (const piece of first) if (second.has(piece)) common += 1;
  return common / (first.size + second.size - common);
}

/** Shared trigrams over all trigrams of the two words, from 0 to 1. */
export function trigramSimilarity(a: string, b: string): number {
  return sharedTrigramShare(trigrams(a), trigrams(b));
}

const minTrigramQueryLength = 3;
const minWordSimilarity = 0.4;

/** What a game is matched on, normalized once per game object rather than once per keystroke. */
interface GameIndex {
  title: string;
  words: string[];
  wordTrigrams: Set<string>[];
}

const indexes = new WeakMap<SearchableGame, GameIndex>();

function gameIndex(game: SearchableGame): GameIndex {
  let index = indexes.get(game);
  if (!index) {
    const text = [game.title, game.studio, game.genres.join(' '), game.tags.join(' ')].join(' ');
    const words = normalizeSearch(text).split(' ').filter((word) => word !== '');
    index = { title: normalizeSearch(game.title), words, wordTrigrams: words.map(trigrams) };
    indexes.set(game, index);
  }
  return index;
}

interface PreparedQuery {
  text: string;
  words: string[];
  wordTrigrams: Set<string>[];
}

const prepareQuery = (text: string): PreparedQuery => {
  const words = text.split(' ');
  return { text, words, wordTrigrams: words.map(trigrams) };
};

function scoreOf(game: GameIndex, query: PreparedQuery): number {
  if (game.title.startsWith(query.text)) return 1;
  if (` ${game.title}`.includes(` ${query.text}`)) return 0.9;
  if (query.words.every((queryWord) => game.words.some((word) => word.startsWith(queryWord)))) return 0.7;
  if (query.text.length < minTrigramQueryLength) return 0;
  let weakest = 1;
  for (const pieces of query.wordTrigrams) {
    const closest = Math.max(0, ...game.wordTrigrams.map((word) => sharedTrigramShare(pieces, word)));
    if (closest < minWordSimilarity) return 0;
    weakest = Math.min(weakest, closest);
  }
  return 0.5 * weakest;
}

/** 1, 0.9, 0.7, 0.2 to 0.5, or 0 (no match), for a normalized, non-empty query. */
export function searchScore(game: SearchableGame, query: string): number {
  return scoreOf(gameIndex(game), prepareQuery(query));
}

/**
 * The matching games, best first; equal scores by popularity, then in catalogue order. A query
 * without letters or digits gives the whole catalogue in its order. Always a new list: the
 * catalogue itself is never handed out, so callers may sort what they get.
 */
export function searchGames<Game extends SearchableGame>(games: readonly Game[], query: string): Game[] {
  const normalized = normalizeSearch(query);
  if (normalized === '') return [...games];
  const prepared = prepareQuery(normalized);
  return games
    .map((game) => ({ game, score: scoreOf(gameIndex(game), prepared) }))
    .filter((scored) => scored.score > 0)
    .sort((a, b) => b.score - a.score || b.game.popularity - a.game.popularity)
    .map((scored) => scored.game);
}
