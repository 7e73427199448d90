// The library view: the owned games with a filter, the "Reprendre" card of the most-played game,
// and a card per game with its play time, its action button and, when installed, an uninstall
// button, which takes no second click of a double click (the card may be gone from under it).
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { CatalogGame } from '../../catalog/catalogGame';
import { cardPicture } from '../../catalog/gamePictures';
import {
  continueGame,
  filterLibrary,
  gamesOf,
  libraryFilterLabelKey,
  libraryFilters,
  librarySubtitleCounts,
  type ContinueChoice,
  type LibraryFilter,
} from '../../catalog/library';
import { formatPlaytime } from '../../lib/durations';
import { formatSize } from '../../lib/format';
import { useStore } from '../../store/StoreProvider';
import { installedEntry, type InstalledEntry } from '../../store/types';
import { GameActionButton } from '../../ui/GameActionButton';
import { Icon } from '../../ui/icons';
import { button, buttonRadius, surface } from '../../ui/patterns';
import { pressable } from '../../ui/pressable';
import { ViewHeader } from '../../ui/ViewHeader';
import { emptyText, listViewPage } from '../layout';

export function LibraryView() {
  const { t } = useTranslation();
  const { catalog, owned, installed } = useStore();
  // Kept in the view, so it starts at "all" each time the view is shown.
  const [filter, setFilter] = useState<LibraryFilter>('all');
  const ownedGames = gamesOf(catalog.games, owned);
  const games = filterLibrary(ownedGames, installed, filter);
  const resume = continueGame(ownedGames, installed, filter);

  return (
    <div className={listViewPage}>
      <ViewHeader title={t('library.title')} subtitle={t('library.subtitle', librarySubtitleCounts(ownedGames, installed))}>
        <div className="flex gap-1 rounded-xl border border-line bg-surface p-1">
          {libraryFilters.map((name) => (
            <button
              key={name}
              type="button"
              aria-pressed={filter === name}
              onClick={() => setFilter(name)}
              className={`rounded-lg px-4 py-1.5 text-sm font-semibold transition-colors ${
                filter === name ? 'bg-white/10 text-foreground' : 'text-muted hover:text-foreground'
              }`}
            >
              {t(libraryFilterLabelKey(name))}
            </button>
          ))}
        </div>
      </ViewHeader>
      {resume && <ContinueCard choice={resume} />}
      {games.length > 0 ? (
        <ul aria-label={t('library.title')} tabIndex={-1} className="grid grid-cols-[repeat(auto-fill,minmax(300px,1fr))] gap-4">
          {games.map((game) => (
            <LibraryCard key={game.slug} game={game} entry={installedEntry(installed, game.slug)} />
          ))}
        </ul>
      ) : (
        <p className={emptyText}>{t('library.empty')}</p>
      )}
    </div>
  );
}

function ContinueCard({ choice: { game, entry } }: { choice: ContinueChoice<CatalogGame> }) {
  const { t } = useTranslation();
  return (
    <section aria-label={t('library.continue')} className={`relative h-64 overflow-hidden ${surface.picturePanel}`}>
      <img src={game.cover} alt="" decoding="async" className="absolute inset-0 size-full object-cover" />
      <div className="absolute inset-0 bg-linear-to-r from-background via-background/70 to-transparent" />
      <div className="absolute inset-x-8 bottom-8 flex items-end justify-between gap-6">
        <div className="min-w-0">
          <p className="text-xs font-bold tracking-[0.18em] text-accent uppercase">{t('library.continue')}</p>
          <h2 className="mt-2 truncate font-display text-5xl font-extrabold tracking-tight">{game.title}</h2>
          <p className="mt-3 text-sm text-white/75">
            {t('library.lastPlayed', { when: entry.lastPlayed })} · {formatPlaytime(entry.playtimeMin)}
          </p>
        </div>
        <GameActionButton slug={game.slug} size="lg" />
      </div>
    </section>
  );
}

function LibraryCard({ game, entry }: { game: CatalogGame; entry: InstalledEntry | undefined }) {
  const { t } = useTranslation();
  const { go, uninstall } = useStore();
  // The action row runs under the cover across the card: beside the cover, a card of the list's
  // narrowest column has too little room for the longer labels ("Téléchargement 42 %").
  return (
    <li data-item={game.slug} tabIndex={-1} className={`group grid grid-cols-[96px_minmax(0,1fr)] gap-x-4 gap-y-3 p-3 transition-colors hover:border-white/20 ${surface.card}`}>
      <button
        type="button"
        aria-label={game.title}
        {...pressable(() => go({ view: 'game', slug: game.slug }), { item: true })}
        className="h-32 w-24 overflow-hidden rounded-lg"
      >
        <img
          src={cardPicture(game)}
          alt=""
          loading="lazy"
          decoding="async"
          className="size-full object-cover transition-transform duration-500 group-hover:scale-105"
        />
      </button>
      <div className="min-w-0 self-center">
        <p className="truncate font-semibold">{game.title}</p>
        <p className="truncate text-sm text-muted">
          {entry ? `${formatPlaytime(entry.playtimeMin)} · ${formatSize(game.sizeMb)}` : t('library.never')}
        </p>
      </div>
      <div className="col-span-2 flex items-center gap-2">
        <GameActionButton slug={game.slug} />
        {entry && (
          <button
            type="button"
            aria-label={t('action.uninstall')}
            title={t('action.uninstall')}
            {...pressable(() => void uninstall(game.slug), { item: true })}
            className={`flex size-11 items-center justify-center opacity-0 transition-opacity group-hover:opacity-100 focus-visible:opacity-100 ${buttonRadius.large} ${button.ghost}`}
          >
            <Icon.uninstall className="size-4" />
          </button>
        )}
      </div>
    </li>
  );
}
