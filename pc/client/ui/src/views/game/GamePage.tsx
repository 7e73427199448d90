// The page of one game: the hero with its price and buttons, the gallery, the descriptions, the
// requirements, the reviews, the information box with the uninstall button, and similar games.
// A slug that the catalogue does not hold shows that the game is no longer available.
import { useTranslation } from 'react-i18next';
import { findGame } from '../../catalog/catalog';
import type { CatalogGame } from '../../catalog/catalogGame';
import { gamePagePictures } from '../../catalog/gamePictures';
import { similarGames } from '../../catalog/similarGames';
import { errorText } from '../../i18n/errors';
import { formatRating, formatSize } from '../../lib/format';
import { useGameKind, useStore } from '../../store/StoreProvider';
import { GameActionButton } from '../../ui/GameActionButton';
import { GameCard } from '../../ui/GameCard';
import { Icon } from '../../ui/icons';
import { MadeInMgBadge } from '../../ui/MadeInMgBadge';
import { badge, buttonRadius, surface } from '../../ui/patterns';
import { pressable } from '../../ui/pressable';
import { PriceTag } from '../../ui/PriceTag';
import { StarRating } from '../../ui/StarRating';
import { WishButton } from '../../ui/WishButton';
import { emptyText } from '../layout';
import { demoReviews } from './demoReviews';
import { GameGallery } from './GameGallery';
import { GameRequirements } from './GameRequirements';

const sectionTitle = 'mb-5 font-display text-2xl font-bold';

export function GamePage({ slug }: { slug: string }) {
  const { t } = useTranslation();
  const { catalog } = useStore();
  const game = findGame(catalog, slug);
  if (!game) return <p className={emptyText}>{errorText('game_not_found')}</p>;
  return (
    <article>
      <GameHero game={game} />
      <div className="grid gap-10 p-8 main-xl:grid-cols-[minmax(0,1fr)_340px]">
        <div className="min-w-0 space-y-12">
          <GameGallery game={game} pictures={gamePagePictures(game).gallery} />
          <GameAbout game={game} />
          <GameRequirements game={game} />
          {game.ratingCount > 0 && <GameReviews />}
        </div>
        <GameSide game={game} />
      </div>
      <section className="border-t border-line p-8">
        <h2 className={sectionTitle}>{t('game.similar')}</h2>
        <div className="grid grid-cols-4 items-start gap-5 main-2xl:grid-cols-6">
          {similarGames(catalog.games, game).map((other) => (
            <GameCard key={other.slug} game={other} />
          ))}
        </div>
      </section>
    </article>
  );
}

function GameHero({ game }: { game: CatalogGame }) {
  const { t } = useTranslation();
  const inStore = useGameKind(game.slug) === 'store';
  return (
    <section className="relative h-[440px] overflow-hidden">
      <img src={gamePagePictures(game).hero} alt="" decoding="async" className="absolute inset-0 size-full object-cover" />
      <div className="absolute inset-0 bg-linear-to-t from-background via-background/40 to-transparent" />
      <div className="absolute inset-0 bg-linear-to-r from-background/85 to-transparent" />
      <div className="absolute inset-x-8 bottom-8 flex items-end justify-between gap-8">
        <div className="max-w-[720px] min-w-0">
          <div className="flex flex-wrap items-center gap-2">
            {game.madeInMg && <MadeInMgBadge label={t('common.madeInMg')} />}
            {game.genres.map((genre) => (
              <span key={genre} className={badge.genre}>
                {genre}
              </span>
            ))}
          </div>
          <h1 className="mt-4 font-display text-7xl leading-[0.92] font-extrabold tracking-tight">{game.title}</h1>
          <p className="mt-4 flex flex-wrap items-center gap-3 text-sm text-white/80">
            <span>
              {t('common.by')} <b className="text-white">{game.studio}</b>
            </span>
            {game.ratingCount > 0 && (
              <span className="flex items-center gap-2">
                <StarRating value={game.rating} />
                <b className="text-white">{formatRating(game.rating)}</b>
                {t('game.reviews', { count: game.ratingCount })}
              </span>
            )}
            <span className="flex items-center gap-1.5">
              <Icon.platform aria-hidden="true" className="size-4" />
              Windows
            </span>
          </p>
        </div>
        <div className="flex shrink-0 flex-col items-end gap-4">
          {inStore && <PriceTag game={game} large />}
          <div className="flex items-center gap-3">
            <WishButton slug={game.slug} className="size-13" />
            <GameActionButton slug={game.slug} size="lg" />
          </div>
        </div>
      </div>
    </section>
  );
}

function GameAbout({ game }: { game: CatalogGame }) {
  const { t } = useTranslation();
  return (
    <div className="grid gap-10 main-2xl:grid-cols-2">
      <section>
        <h2 className={sectionTitle}>{t('game.about')}</h2>
        <p className="text-lg text-white/85">{game.description}</p>
        <p className="mt-4 leading-relaxed text-white/70">{game.about}</p>
      </section>
      {game.features.length > 0 && (
        <section>
          <h2 className={sectionTitle}>{t('game.features')}</h2>
          <ul className="grid gap-3 main-sm:grid-cols-2">
            {game.features.map((feature) => (
              <li key={feature} className={`flex items-start gap-3 p-4 text-sm ${surface.card}`}>
                <Icon.check aria-hidden="true" className="mt-0.5 size-4 shrink-0 text-accent-2" />
                {feature}
              </li>
            ))}
          </ul>
        </section>
      )}
    </div>
  );
}

function GameReviews() {
  const { t } = useTranslation();
  return (
    <section>
      <h2 className={sectionTitle}>{t('game.reviewsTitle')}</h2>
      <ul className="grid gap-4 main-lg:grid-cols-3">
        {demoReviews.map((review) => (
          <li key={review.author} className={`space-y-3 p-5 ${surface.card}`}>
            <p>
              <span className="font-semibold">{review.author}</span>{' '}
              <span className="text-xs text-muted">· {review.city}</span>
            </p>
            <StarRating value={review.rating} />
            <p className="text-sm leading-relaxed text-white/75">{review.text}</p>
          </li>
        ))}
      </ul>
    </section>
  );
}

function GameSide({ game }: { game: CatalogGame }) {
  const { t } = useTranslation();
  const { uninstall } = useStore();
  const installed = useGameKind(game.slug) === 'installed';
  const rows: [string, string][] = [
    [t('game.studio'), game.studio],
    [t('game.release'), game.release],
    [t('game.version'), game.version],
    [t('game.updated'), game.updated],
    [t('game.size'), formatSize(game.sizeMb)],
  ];
  return (
    <aside className="space-y-5 self-start main-xl:sticky main-xl:top-8">
      <section className={`p-5 ${surface.card}`}>
        <h2 className="mb-4 font-display text-xl font-bold">{t('game.info')}</h2>
        <dl className="space-y-3 text-sm">
          {rows.map(([label, value]) => (
            <div key={label} className="flex justify-between gap-4">
              <dt className="text-muted">{label}</dt>
              <dd className="text-right font-medium">{value}</dd>
            </div>
          ))}
        </dl>
      </section>
      {installed && (
        <button
          type="button"
          {...pressable(() => void uninstall(game.slug), { item: true })}
          className={`h-11 w-full border border-white/10 text-sm font-semibold text-white/70 transition-colors hover:bg-white/5 ${buttonRadius.large}`}
        >
          {t('action.uninstall')}
        </button>
      )}
    </aside>
  );
}
