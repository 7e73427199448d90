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

/**
 * Every word of the games searched so far, each with its trigrams. Titles, studios, genres and
 * tags share most of their words (a catalogue of 3,000 games has some 27,000 words, 3,000 of them
 * distinct), so a query word is compared with each distinct word once, by its number.
 */
const vocabulary = {
  numbers: new Map<string, number>(),
  trigrams: [] as ReadonlySet<string>[],
};

function wordNumber(word: string): number {
  let number = vocabulary.numbers.get(word);
  if (number === undefined) {
    number = vocabulary.trigrams.push(trigrams(word)) - 1;
    vocabulary.numbers.set(word, number);
  }
  return number;
}

/** What a game is matched on, normalized once per game object rather than once per keystroke. */
interface GameIndex {
  title: string;
  /** A space and the title: holds a space and the query when a title word begins with it. */
  spacedTitle: string;
  words: string[];
  wordNumbers: number[];
}

const indexes = new WeakMap<SearchableGame, GameIndex>();

function gameIndex(game: SearchableGame): GameIndex {
  let index = indexes.get(game);
  if (!index) {
    const text = [game.title, game.studio, game.genres.join(' '), game.tags.join(' ')].join(' ');
    const words = normalizeSearch(text).split(' ').filter((word) => word !== '');
    const title = normalizeSearch(game.title);
    index = { title, spacedTitle: ` ${title}`, words, wordNumbers: words.map(wordNumber) };
    indexes.set(game, index);
  }
  return index;
}

/** A query word's trigram similarity to the vocabulary's words, each worked out once per query. */
class QueryWord {
  private readonly pieces: ReadonlySet<string>;
  private readonly similarities: number[] = [];

  constructor(word: string) {
    this.pieces = trigrams(word);
  }

  /** The similarity of the closest of these vocabulary words. */
  closest(wordNumbers: readonly number[]): number {
    let closest = 0;
    for (const number of wordNumbers) {
      let similarity = this.similarities[number];
      if (similarity === undefined) {
        similarity = sharedTrigramShare(this.pieces, vocabulary.trigrams[number]!);
        this.similarities[number] = similarity;
      }
      if (similarity > closest) closest = similarity;
    }
    return closest;
  }
}

interface PreparedQuery {
  text: string;
  spacedText: string;
  words: string[];
  byTrigrams: QueryWord[];
}

const prepareQuery = (text: string): PreparedQuery => {
  const words = text.split(' ');
  return { text, spacedText: ` ${text}`, words, byTrigrams: words.map((word) => new QueryWord(word)) };
};

function scoreOf(game: GameIndex, query: PreparedQuery): number {
  if (game.title.startsWith(query.text)) return 1;
  if (game.spacedTitle.includes(query.spacedText)) return 0.9;
  if (query.words.every((queryWord) => game.words.some((word) => word.startsWith(queryWord)))) return 0.7;
  if (query.text.length < minTrigramQueryLength) return 0;
  let weakest = 1;
  for (const queryWord of query.byTrigrams) {
    const closest = queryWord.closest(game.wordNumbers);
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
  const matches: { game: Game; score: number }[] = [];
  for (const game of games) {
    const score = scoreOf(gameIndex(game), prepared);
    if (score > 0) matches.push({ game, score });
  }
  return matches.sort((a, b) => b.score - a.score || b.game.popularity - a.game.popularity).map((match) => match.game);
}

const gamesPerSlice = 200;

/**
 * Normalizes `games` ahead of their first search, 200 at a time, each slice in a task of its own
 * (`later` runs its function after the work in hand), so that the first keystroke over a large
 * catalogue does not pay for it. Gives the function that drops the slices not yet done.
 */
export function indexAhead(games: readonly SearchableGame[], later: (run: () => void) => void): () => void {
  let stopped = false;
  const indexFrom = (start: number) => {
    if (stopped) return;
    const end = Math.min(games.length, start + gamesPerSlice);
    for (const game of games.slice(start, end)) gameIndex(game);
    if (end < games.length) later(() => indexFrom(end));
  };
  later(() => indexFrom(0));
  return () => {
    stopped = true;
  };
}
