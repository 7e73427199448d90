// The header search box's choices: which results it lists, where the arrow keys move the
// highlight and what Enter does. "Text" is always the box text trimmed.
import { searchGames, type SearchableGame } from './search';

const shownResultCount = 6;

export interface SearchBoxResults<Game> {
  /** Every match, for the "see all" count. */
  all: Game[];
  /** The first six, the rows of the results panel. */
  shown: Game[];
}

/** No results while the text is empty; otherwise the ranking of the text and its first six. */
export function searchBoxResults<Game extends SearchableGame>(
  games: readonly Game[],
  text: string,
): SearchBoxResults<Game> {
  const all = text === '' ? [] : searchGames(games, text);
  return { all, shown: all.slice(0, shownResultCount) };
}

/** The next (+1) or previous (−1) highlight among `rowCount` rows: from −1 (none) to the last row. */
export function moveHighlight(highlight: number, step: 1 | -1, rowCount: number): number {
  return Math.max(-1, Math.min(rowCount - 1, highlight + step));
}

export type EnterChoice<Game> =
  | { kind: 'submit'; query: string }
  | { kind: 'pick'; game: Game }
  | { kind: 'none' };

export interface EnterContext<Game> {
  text: string;
  highlight: number;
  recent: readonly string[];
  shown: readonly Game[];
}

/**
 * Enter: the highlighted recent search while the text is empty, else the highlighted result,
 * else the text itself. An empty text with nothing highlighted submits nothing.
 */
export function enterChoice<Game>({ text, highlight, recent, shown }: EnterContext<Game>): EnterChoice<Game> {
  if (text === '') {
    const query = recent[highlight];
    return query === undefined ? { kind: 'none' } : { kind: 'submit', query };
  }
  const game = shown[highlight];
  return game === undefined ? { kind: 'submit', query: text } : { kind: 'pick', game };
}
