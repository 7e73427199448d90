import { describe, expect, it } from 'vitest';
import { discountPercent, discountText, hasOldPrice, priceTagContent } from './price';

const game = (priceMga: number, oldPriceMga?: number) => ({
  priceMga,
  ...(oldPriceMga !== undefined && { oldPriceMga }),
});

describe('discountPercent', () => {
  it.each([
    ['25000 instead of 35000', game(25000, 35000), 29],
    ['a half rounds upward', game(9900, 20000), 51],
    ['just below a half', game(9901, 20000), 50],
    ['exactly half a percent', game(19900, 20000), 1],
    ['just under half a percent', game(19901, 20000), undefined],
    ['old price equal to the price', game(25000, 25000), undefined],
    ['old price below the price', game(25000, 20000), undefined],
    ['no old price', game(25000), undefined],
    ['old price 0', game(25000, 0), undefined],
    ['free with an old price', game(0, 10000), 100],
  ])('%s', (_, priced, percent) => {
    expect(discountPercent(priced)).toBe(percent);
  });

  it('writes the badge with nothing between its parts', () => {
    expect(discountText(29)).toBe('-29%');
  });
});

describe('hasOldPrice', () => {
  it.each([
    [game(25000, 35000), true],
    [game(25000, 20000), true],
    [game(25000, 0), false],
    [game(25000), false],
  ])('%j: %s', (priced, has) => {
    expect(hasOldPrice(priced)).toBe(has);
  });
});

describe('priceTagContent', () => {
  it.each([
    ['a free game', game(0), { free: true }],
    ['a free game with an old price', game(0, 10000), { free: true }],
    [
      'a discount',
      game(25000, 35000),
      { free: false, discount: 29, oldPrice: '35\u202f000 Ar', price: '25\u202f000 Ar' },
    ],
    ['an old price not above the price', game(25000, 20000), { free: false, oldPrice: '20\u202f000 Ar', price: '25\u202f000 Ar' }],
    ['an old price of 0', game(25000, 0), { free: false, price: '25\u202f000 Ar' }],
    ['no old price', game(15000), { free: false, price: '15\u202f000 Ar' }],
  ])('%s', (_, priced, content) => {
    expect(priceTagContent(priced)).toEqual(content);
  });
});
