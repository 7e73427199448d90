import { beforeEach, describe, expect, it } from 'vitest';
import {
  clearRecentSearches,
  loadRecentSearches,
  recentSearchesKey,
  saveRecentSearch,
} from './recentSearches';

beforeEach(() => localStorage.clear());

const stored = () => localStorage.getItem(recentSearchesKey);

describe('loadRecentSearches', () => {
  it.each([
    ['a missing key', null, []],
    ['a list of texts', '["kart","Farm"]', ['kart', 'Farm']],
    ['foreign elements among the texts', '["kart",1,null,{"a":1},["x"],"farm"]', ['kart', 'farm']],
    ['more than six texts', '["1","2","3","4","5","6","7"]', ['1', '2', '3', '4', '5', '6']],
    ['text that is not JSON', 'kart', []],
    ['an empty text', '', []],
    ['JSON that is not a list', '{"0":"kart"}', []],
    ['a JSON text', '"kart"', []],
  ])('%s', (_, text, list) => {
    if (text !== null) localStorage.setItem(recentSearchesKey, text);
    expect(loadRecentSearches()).toEqual(list);
  });

  it('reads an injected storage', () => {
    const storage = new Map([[recentSearchesKey, '["kart"]']]);
    expect(
      loadRecentSearches({
        getItem: (key) => storage.get(key) ?? null,
        setItem: () => {},
        removeItem: () => {},
      }),
    ).toEqual(['kart']);
  });
});

describe('saveRecentSearch', () => {
  it.each([
    ['starts a list', [], 'kart', ['kart']],
    ['puts the newest first', ['farm'], 'kart', ['kart', 'farm']],
    ['keeps one entry without regard to case, as last typed', ['kart', 'farm'], 'Kart', ['Kart', 'farm']],
    ['moves a repeated search to the front', ['farm', 'kart'], 'kart', ['kart', 'farm']],
    ['trims the query', ['farm'], '  kart ', ['kart', 'farm']],
    ['drops the oldest beyond six', ['6', '5', '4', '3', '2', '1'], '7', ['7', '6', '5', '4', '3', '2']],
  ])('%s', (_, before: string[], query, after) => {
    localStorage.setItem(recentSearchesKey, JSON.stringify(before));
    saveRecentSearch(query);
    expect(JSON.parse(stored() ?? 'null')).toEqual(after);
  });

  it('replaces foreign content', () => {
    localStorage.setItem(recentSearchesKey, '{"broken":');
    saveRecentSearch('kart');
    expect(stored()).toBe('["kart"]');
  });

  it.each([[''], ['   ']])('stores nothing for the empty query %j', (query) => {
    saveRecentSearch(query);
    expect(stored()).toBeNull();
  });
});

it('clearRecentSearches removes the key', () => {
  saveRecentSearch('kart');
  clearRecentSearches();
  expect(stored()).toBeNull();
  expect(loadRecentSearches()).toEqual([]);
});
