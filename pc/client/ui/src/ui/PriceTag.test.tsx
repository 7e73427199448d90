import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { catalogGame } from '../../tests/support/catalogGame';
import '../i18n/setup';
import { PriceTag } from './PriceTag';

afterEach(cleanup);

/** The tag's pieces as shown: badge, struck old price, price. */
function pieces(fields: Parameters<typeof catalogGame>[0], large = false) {
  const { container } = render(<PriceTag game={catalogGame(fields)} large={large} />);
  return {
    text: container.textContent,
    struck: container.querySelector('s')?.textContent,
    large: container.querySelector('.text-2xl')?.textContent,
  };
}

describe('PriceTag', () => {
  it.each([
    ['a discount', { priceMga: 25000, oldPriceMga: 35000 }, '-29%35\u202f000 Ar25\u202f000 Ar', '35\u202f000 Ar'],
    ['an old price not above the price', { priceMga: 25000, oldPriceMga: 25000 }, '25\u202f000 Ar25\u202f000 Ar', '25\u202f000 Ar'],
    ['an old price of 0', { priceMga: 25000, oldPriceMga: 0 }, '25\u202f000 Ar', undefined],
    ['no old price', { priceMga: 25000 }, '25\u202f000 Ar', undefined],
    ['a free game', { priceMga: 0, oldPriceMga: 10000 }, 'Gratuit', undefined],
  ])('%s', (_, fields, text, struck) => {
    expect(pieces(fields)).toEqual({ text, struck, large: undefined });
  });

  it.each([
    [{ priceMga: 25000, oldPriceMga: 35000 }, '25\u202f000 Ar'],
    [{ priceMga: 0 }, 'Gratuit'],
  ])('writes the price or the free text large in the large variant', (fields, large) => {
    expect(pieces(fields, true).large).toBe(large);
  });
});
