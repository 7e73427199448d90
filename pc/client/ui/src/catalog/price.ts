// Prices as the widgets show them. An old price of 0 counts as no old price: a struck-through
// "0 Ar" would say nothing.
import { formatPrice } from '../lib/format';
import type { CatalogGame } from './catalogGame';

export type PricedGame = Pick<CatalogGame, 'priceMga' | 'oldPriceMga'>;

export function hasOldPrice(game: PricedGame): game is PricedGame & { oldPriceMga: number } {
  return game.oldPriceMga !== undefined && game.oldPriceMga !== 0;
}

/** The discount in whole percent (halves upward) when it is above 0, else nothing. */
export function discountPercent(game: PricedGame): number | undefined {
  if (!hasOldPrice(game)) return undefined;
  // One division of whole amounts: an exact half stays a half and rounds upward.
  const percent = Math.round(((game.oldPriceMga - game.priceMga) * 100) / game.oldPriceMga);
  return percent > 0 ? percent : undefined;
}

/** "-29%": the badge text of a discount. */
export function discountText(percent: number): string {
  return `-${percent}%`;
}

/** What `PriceTag` shows: "Gratuit" for a free game, else the badge, the struck old price and the price. */
export type PriceTagContent =
  | { free: true }
  | { free: false; discount?: number; oldPrice?: string; price: string };

export function priceTagContent(game: PricedGame): PriceTagContent {
  if (game.priceMga === 0) return { free: true };
  const discount = discountPercent(game);
  return {
    free: false,
    ...(discount !== undefined && { discount }),
    ...(hasOldPrice(game) && { oldPrice: formatPrice(game.oldPriceMga) }),
    price: formatPrice(game.priceMga),
  };
}
