// A game's tile: its picture with state badges, title, studio, rating and, in the store, its price.
// The whole card goes to the game's page.
import { memo } from 'react';
import { useTranslation } from 'react-i18next';
import type { CatalogGame } from '../catalog/catalogGame';
import { discountText } from '../catalog/price';
import { formatRating } from '../lib/format';
import { useGameState, useStore } from '../store/StoreProvider';
import { pressable } from './pressable';
import { cardBadge, type CardBadge } from './gameBadges';
import { Icon } from './icons';
import { badge, progress, surface } from './patterns';
import { PriceTag } from './PriceTag';

function PictureMark({ mark }: { mark: CardBadge }) {
  const { t } = useTranslation();
  switch (mark.kind) {
    case 'installed':
    case 'owned':
      return <span className={badge[mark.kind]}>{t(mark.labelKey)}</span>;
    case 'discount':
      return <span className={badge.discount}>{discountText(mark.percent)}</span>;
    case 'progress':
      return (
        <span className={`block w-full ${progress.card.track}`}>
          <span className={`block ${progress.card.fill}`} style={{ width: `${mark.percent}%` }} />
        </span>
      );
  }
}

/** Drawn again only when its game or its game's status changes: a scrolled grid passes most cards the same game. */
export const GameCard = memo(function GameCard({ game }: { game: CatalogGame }) {
  const { t } = useTranslation();
  const store = useStore();
  const status = useGameState(game.slug);
  const mark = cardBadge(status, game);
  const picture = game.thumb || game.cover;
  return (
    <button
      type="button"
      {...pressable(() => store.go({ view: 'game', slug: game.slug }), { item: true })}
      className="group block w-full self-start text-left"
    >
      <span
        className={`relative block aspect-3/4 overflow-hidden ${surface.pictureFrame} transition duration-150 group-hover:-translate-y-1 group-hover:border-white/25 group-hover:shadow-xl group-hover:shadow-black/40`}
      >
        {picture && (
          // A new element for a new picture: a card drawn again for another game never shows the
          // previous game's picture while its own loads.
          <img
            key={picture}
            src={picture}
            alt=""
            loading="lazy"
            decoding="async"
            className="size-full object-cover transition-transform duration-500 group-hover:scale-105"
          />
        )}
        <span className="absolute inset-0 bg-linear-to-t from-black/70 to-transparent to-50%" />
        {mark && (
          <span
            className={
              mark.kind === 'progress' ? 'absolute inset-x-2 bottom-2 flex' : 'absolute bottom-2 left-2 flex flex-wrap gap-1.5'
            }
          >
            <PictureMark mark={mark} />
          </span>
        )}
      </span>
      <span className="mt-2.5 block truncate font-semibold">{game.title}</span>
      <span className="mt-0.5 flex items-center justify-between gap-2 text-sm text-muted">
        <span className="truncate">{game.studio}</span>
        {game.ratingCount > 0 ? (
          <span className="flex shrink-0 items-center gap-1">
            <Icon.star aria-hidden="true" className="size-3.5 fill-gold text-gold" />
            {formatRating(game.rating)}
          </span>
        ) : (
          <span className={`shrink-0 ${badge.new}`}>{t('common.new')}</span>
        )}
      </span>
      {status.kind === 'store' && (
        <span className="mt-1 block text-sm">
          <PriceTag game={game} />
        </span>
      )}
    </button>
  );
});
