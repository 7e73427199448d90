// The downloads view: the current download on its blurred cover with pause and cancel, then the
// queue, whose entries can be put first or cancelled. The second click of a double click on an
// entry's button does nothing: the entry it was meant for may be gone from under the pointer.
import { useId } from 'react';
import { useTranslation } from 'react-i18next';
import { formatDownloadAmounts, panelActivityText, wholeDownloadPercent } from '../../lib/downloadTexts';
import { downloadPercent, formatSize } from '../../lib/format';
import { useStore } from '../../store/StoreProvider';
import { Icon } from '../../ui/icons';
import { button, buttonRadius, progress, surface } from '../../ui/patterns';
import { pressable } from '../../ui/pressable';
import { ViewHeader } from '../../ui/ViewHeader';
import { listViewPage } from '../layout';
import { useDownloadRow, useDownloadSlugs } from './useDownloadRows';

/** The disk line shows these fixed figures; no disk is measured. */
const shownFreeMb = 294000;
const shownDiskTotal = '476 Go';

export function DownloadsView() {
  const { t } = useTranslation();
  const { current, queue } = useDownloadSlugs();
  const queueHeading = useId();
  return (
    <div className={listViewPage}>
      <ViewHeader title={t('downloads.title')}>
        <p className="flex items-center gap-2 text-sm text-muted">
          <Icon.disk aria-hidden="true" className="size-4" />
          {t('downloads.disk', { free: formatSize(shownFreeMb), total: shownDiskTotal })}
        </p>
      </ViewHeader>
      {current ? (
        <CurrentDownload slug={current} />
      ) : (
        <div className={`flex flex-col items-center gap-3 py-16 text-muted ${surface.emptyState}`}>
          <Icon.download aria-hidden="true" className="size-10" />
          <p>{t('downloads.empty')}</p>
        </div>
      )}
      {queue.length > 0 && (
        <section aria-labelledby={queueHeading} tabIndex={-1}>
          <h2 id={queueHeading} className="mb-4 font-display text-xl font-bold">
            {t('downloads.queue')}
          </h2>
          <ul className="space-y-3">
            {queue.map((slug) => (
              <QueueRow key={slug} slug={slug} />
            ))}
          </ul>
        </section>
      )}
    </div>
  );
}

/** Drawn again at each change of its download; the view around it is not. */
function CurrentDownload({ slug }: { slug: string }) {
  const { t } = useTranslation();
  const { go, togglePause, cancel } = useStore();
  const row = useDownloadRow(slug);
  if (!row) return null;
  const { entry, game } = row;
  const quiet = `flex h-12 items-center justify-center gap-2 px-5 font-semibold ${buttonRadius.large} ${button.quiet}`;
  return (
    <section aria-label={t('downloads.current')} tabIndex={-1} className={`relative overflow-hidden ${surface.picturePanel}`}>
      <img src={game.cover} alt="" decoding="async" className="absolute inset-0 size-full scale-110 object-cover opacity-40 blur-lg" />
      <div className="absolute inset-0 bg-linear-to-r from-background via-background/80 to-background/40" />
      {/* Keyed by its game: another game's download is another item, whose buttons are new. */}
      <div key={entry.slug} data-item={entry.slug} className="relative flex items-center gap-8 p-8">
        <img
          src={game.cover}
          alt=""
          decoding="async"
          className="aspect-[3/4] w-40 shrink-0 rounded-xl object-cover shadow-2xl shadow-black/50"
        />
        <div className="min-w-0 flex-1">
          <p className="text-xs font-bold tracking-[0.18em] text-accent uppercase">{t('downloads.current')}</p>
          <button
            type="button"
            onClick={() => go({ view: 'game', slug: game.slug })}
            className="mt-1 block max-w-full truncate text-left font-display text-4xl font-extrabold tracking-tight hover:underline"
          >
            {game.title}
          </button>
          <div role="presentation" className={`mt-5 ${progress.current.track}`}>
            <div className={progress.current.fill} style={{ width: `${downloadPercent(entry, game)}%` }} />
          </div>
          <div className="mt-3 flex flex-wrap justify-between gap-2 text-sm tabular-nums">
            <span className="font-bold">
              {wholeDownloadPercent(entry, game)} % · {formatDownloadAmounts(entry, game)}
            </span>
            <span className="text-muted">{panelActivityText(entry, game)}</span>
          </div>
          <p className="mt-4 flex items-center gap-2 text-sm text-muted">
            <Icon.connection aria-hidden="true" className="size-4 shrink-0" />
            {t('downloads.resumeNote')}
          </p>
        </div>
        <div className="flex shrink-0 flex-col gap-3">
          <button type="button" onClick={() => togglePause(entry.slug)} className={quiet}>
            {entry.paused ? <Icon.resume aria-hidden="true" className="size-5" /> : <Icon.pause aria-hidden="true" className="size-5" />}
            {t(entry.paused ? 'action.resume' : 'action.pause')}
          </button>
          <button type="button" {...pressable(() => void cancel(entry.slug), { item: true })} className={quiet}>
            <Icon.close aria-hidden="true" className="size-5" />
            {t('action.cancel')}
          </button>
        </div>
      </div>
    </section>
  );
}

function QueueRow({ slug }: { slug: string }) {
  const { t } = useTranslation();
  const { prioritize, cancel } = useStore();
  const row = useDownloadRow(slug);
  if (!row) return null;
  const { entry, game } = row;
  return (
    <li data-item={entry.slug} tabIndex={-1} className={`flex items-center gap-4 p-3 ${surface.card}`}>
      <img src={game.cover} alt="" decoding="async" className="h-16 w-28 shrink-0 rounded-lg object-cover" />
      <div className="min-w-0 flex-1">
        <p className="truncate font-semibold">{game.title}</p>
        <p className="text-sm text-muted tabular-nums">{formatDownloadAmounts(entry, game)}</p>
      </div>
      <button
        type="button"
        {...pressable(() => prioritize(entry.slug), { item: true })}
        className={`flex h-10 items-center gap-2 px-3 text-sm font-semibold ${buttonRadius.medium} ${button.ghost}`}
      >
        <Icon.play aria-hidden="true" className="size-4" />
        {t('action.first')}
      </button>
      <button
        type="button"
        aria-label={t('action.cancel')}
        title={t('action.cancel')}
        {...pressable(() => void cancel(entry.slug), { item: true })}
        className={`flex size-10 items-center justify-center ${buttonRadius.medium} ${button.ghost}`}
      >
        <Icon.close className="size-4" />
      </button>
    </li>
  );
}
