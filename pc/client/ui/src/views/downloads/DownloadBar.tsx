// The page's footer: the current download with its progress and a pause button, or that nothing
// is downloading. Its size never depends on what it shows (`contain: size layout`): the texts that
// change at each progress event lay out the footer alone.
import { useTranslation } from 'react-i18next';
import { barActivityText, formatDownloadAmounts, wholeDownloadPercent } from '../../lib/downloadTexts';
import { downloadPercent } from '../../lib/format';
import { useStore } from '../../store/StoreProvider';
import { Icon } from '../../ui/icons';
import { badge, button, buttonRadius, progress, surface } from '../../ui/patterns';
import { useDownloadRows } from './useDownloadRows';

export function DownloadBar() {
  const { t } = useTranslation();
  const { go, togglePause } = useStore();
  const { current, queue } = useDownloadRows();
  return (
    <footer
      className={`relative z-20 flex h-12 shrink-0 items-center gap-4 border-t border-white/6 px-4 contain-size contain-layout ${surface.bar}`}
    >
      {current ? (
        <>
          <button
            type="button"
            onClick={() => go({ view: 'downloads' })}
            className={`flex max-w-72 min-w-0 shrink-0 items-center gap-3 rounded-lg px-1 py-1 ${button.ghost}`}
          >
            <img src={current.game.icon} alt="" decoding="async" className="size-8 shrink-0 rounded-md object-cover" />
            <span className="truncate text-sm font-semibold text-foreground">{current.game.title}</span>
            {queue.length > 0 && <span className={`${badge.queue} shrink-0 px-1.5`}>+{queue.length}</span>}
          </button>
          <div role="presentation" className={`min-w-24 flex-1 ${progress.bar.track}`}>
            <div className={progress.bar.fill} style={{ width: `${downloadPercent(current.entry, current.game)}%` }} />
          </div>
          <p className="shrink-0 text-xs whitespace-nowrap text-muted tabular-nums">
            <b className="text-foreground">{wholeDownloadPercent(current.entry, current.game)} %</b>
            {` · ${formatDownloadAmounts(current.entry, current.game)}${barActivityText(current.entry, current.game)}`}
          </p>
          <div className="flex-1" />
          <button
            type="button"
            aria-label={t(current.entry.paused ? 'action.resume' : 'action.pause')}
            title={t(current.entry.paused ? 'action.resume' : 'action.pause')}
            onClick={() => togglePause(current.entry.slug)}
            className={`flex size-8 shrink-0 items-center justify-center ${buttonRadius.medium} ${button.ghost}`}
          >
            {current.entry.paused ? <Icon.play className="size-4" /> : <Icon.pause className="size-4" />}
          </button>
        </>
      ) : (
        <p className="flex items-center gap-2 text-sm text-white/40">
          <Icon.download className="size-4" />
          {t('downloads.empty')}
        </p>
      )}
    </footer>
  );
}
