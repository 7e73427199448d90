// A game's price: "Gratuit", or the discount badge, the struck-through old price and the price.
// Where the three do not fit on one line, they go to the next line whole: an amount never breaks
// between its figures and its currency.
import { useTranslation } from 'react-i18next';
import type { CatalogGame } from '../catalog/catalogGame';
import { discountText, priceTagContent } from '../catalog/price';
import { badge } from './patterns';

export function PriceTag({ game, large = false }: { game: CatalogGame; large?: boolean }) {
  const { t } = useTranslation();
  const content = priceTagContent(game);
  const size = large ? 'text-2xl' : '';
  if (content.free) return <span className={`font-bold text-accent-2 ${size}`}>{t('common.free')}</span>;
  return (
    <span className="inline-flex flex-wrap items-center gap-x-2 gap-y-0.5 whitespace-nowrap">
      {content.discount !== undefined && <span className={badge.priceDiscount}>{discountText(content.discount)}</span>}
      {content.oldPrice !== undefined && <s className="text-sm text-muted">{content.oldPrice}</s>}
      <span className={`font-bold ${size}`}>{content.price}</span>
    </span>
  );
}
