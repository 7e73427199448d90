// Marks, in a title, every place where a query word begins a word, forgiving accents and case.
import { normalizeSearch } from './search';

/** A piece of the title as written, marked or not. */
export interface HighlightRun {
  text: string;
  marked: boolean;
}

const letterOrDigit = /^[a-z0-9]$/;

/** A character reduced to the first character of its decomposition, lower-cased: É gives e. */
function foldCharacter(character: string): string {
  const [base = character] = character.normalize('NFD');
  return base.toLowerCase();
}

function markedPositions(folded: readonly string[], words: readonly string[]): boolean[] {
  const marked = folded.map(() => false);
  for (const word of words) {
    const letters = [...word];
    for (let start = 0; start + letters.length <= folded.length; start += 1) {
      const atWordStart = start === 0 || !letterOrDigit.test(folded[start - 1] ?? '');
      if (!atWordStart || !letters.every((letter, offset) => folded[start + offset] === letter)) continue;
      marked.fill(true, start, start + letters.length);
    }
  }
  return marked;
}

/** The title cut into maximal runs of marked and unmarked characters, the title's own characters kept. */
export function highlightRuns(title: string, query: string): HighlightRun[] {
  const characters = [...title];
  const words = normalizeSearch(query).split(' ').filter((word) => word !== '');
  const marked = markedPositions(characters.map(foldCharacter), words);
  const runs: HighlightRun[] = [];
  characters.forEach((character, index) => {
    const isMarked = marked[index] ?? false;
    const last = runs.at(-1);
    if (last && last.marked === isMarked) last.text += character;
    else runs.push({ text: character, marked: isMarked });
  });
  return runs;
}
