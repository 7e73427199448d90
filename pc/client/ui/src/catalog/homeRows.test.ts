import { describe, expect, it } from 'vitest';
import { catalogOf } from '../../tests/support/catalogGame';
import { homeRows } from './homeRows';

const catalog = catalogOf(
  { priceMga: 25000, oldPriceMga: 35000, madeInMg: true, version: '1.2.0' },
  { priceMga: 0, madeInMg: true, version: '10.0' },
  { priceMga: 15000, madeInMg: false, version: '9.0' },
  { priceMga: 20000, oldPriceMga: 0, madeInMg: true, version: '1.10.0' },
  { priceMga: 30000, oldPriceMga: 20000, madeInMg: false, version: '1.2.0' },
  { priceMga: 0, oldPriceMga: 5000, madeInMg: true, version: '' },
);
const slugs = (games: { slug: string }[]) => games.map((game) => game.slug.replace('game-', '')).join(' ');

describe('homeRows', () => {
  const rows = homeRows(catalog);

  it.each([
    [0, 'home.rows.new', 'the catalogue in reverse order', '6 5 4 3 2 1', true],
    [1, 'home.rows.deals', 'an old price other than 0, or free', '1 2 5 6', true],
    [2, 'home.rows.local', 'made in Madagascar', '1 2 4 6', true],
    [3, 'home.rows.updates', 'versions in descending text order, ties in catalogue order', '3 2 1 5 4 6', false],
  ])('row %d, %s: %s', (index, titleKey, _, order, seeAll) => {
    const row = rows[index];
    expect(row?.titleKey).toBe(titleKey);
    expect(slugs(row?.games ?? [])).toBe(order);
    expect(row?.seeAll).toBe(seeAll);
  });

  it('leaves the catalogue in its order', () => {
    expect(slugs(catalog)).toBe('1 2 3 4 5 6');
  });

  it('gives four empty rows for an empty catalogue', () => {
    expect(homeRows([]).map((row) => row.games)).toEqual([[], [], [], []]);
  });
});
