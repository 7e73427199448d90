import { describe, expect, it } from 'vitest';
import { catalogOf } from '../../tests/support/catalogGame';
import { enterChoice, moveHighlight, searchBoxResults } from './searchBox';

describe('searchBoxResults', () => {
  const catalog = catalogOf(...Array.from({ length: 8 }, (_, index) => ({ title: `Kart ${index + 1}` })));

  it('lists nothing while the text is empty', () => {
    expect(searchBoxResults(catalog, '')).toEqual({ all: [], shown: [] });
  });

  it('shows the first six and counts them all', () => {
    const { all, shown } = searchBoxResults(catalog, 'kart');
    expect(all).toHaveLength(8);
    expect(shown).toEqual(all.slice(0, 6));
  });

  it('lists the first six games in catalogue order for punctuation only', () => {
    const { all, shown } = searchBoxResults(catalog, '!!!');
    expect(all.map((game) => game.slug)).toEqual(catalog.map((game) => game.slug));
    expect(shown.map((game) => game.slug)).toEqual(catalog.slice(0, 6).map((game) => game.slug));
  });
});

describe('moveHighlight', () => {
  it.each([
    ['down from none', -1, 1, 3, 0],
    ['down within the rows', 0, 1, 3, 1],
    ['down stops at the last row', 2, 1, 3, 2],
    ['down with no rows stays at none', -1, 1, 0, -1],
    ['up within the rows', 2, -1, 3, 1],
    ['up to none', 0, -1, 3, -1],
    ['up stops at none', -1, -1, 3, -1],
  ] as const)('%s', (_, highlight, step, rowCount, next) => {
    expect(moveHighlight(highlight, step, rowCount)).toBe(next);
  });
});

describe('enterChoice', () => {
  const shown = ['zebu-run', 'kart'];
  const recent = ['farm', 'kart'];
  it.each([
    ['empty text, a recent search highlighted', '', 1, { kind: 'submit', query: 'kart' }],
    ['empty text, nothing highlighted', '', -1, { kind: 'none' }],
    ['empty text and no recent search', '', 0, { kind: 'none' }, []],
    ['a result highlighted', 'ka', 1, { kind: 'pick', game: 'kart' }],
    ['nothing highlighted', 'ka', -1, { kind: 'submit', query: 'ka' }],
  ])('%s', (_, text, highlight, choice, recentSearches: string[] = recent) => {
    expect(enterChoice({ text, highlight, recent: recentSearches, shown })).toEqual(choice);
  });
});
