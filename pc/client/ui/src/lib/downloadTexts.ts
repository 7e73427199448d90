// The figures and texts of a download, as the downloads view and the download bar show them.
import { i18n } from '../i18n/setup';
import { formatRemaining } from './durations';
import type { DownloadEntry } from '../store/types';
import { downloadPercent, downloadTotalMb, formatSize, type DownloadAmounts, type GameSize } from './format';

/** What these texts read of a download entry. */
export type DownloadActivity = Pick<DownloadEntry, 'doneMb' | 'totalMb' | 'paused' | 'speed'>;

const speedFormat = new Intl.NumberFormat('fr-FR', { maximumFractionDigits: 1 });

/** The share received as texts show it: cut to a whole number, never rounded up (99.9 reads 99). */
export function wholeDownloadPercent(entry: DownloadAmounts, game: GameSize): number {
  return Math.floor(downloadPercent(entry, game));
}

/** "630 Mo / 1,5 Go": received over expected. */
export function formatDownloadAmounts(entry: DownloadAmounts, game: GameSize): string {
  return `${formatSize(entry.doneMb)} / ${formatSize(downloadTotalMb(entry, game))}`;
}

/** "3,3 Mo/s". */
export function formatSpeed(speed: number): string {
  return i18n.t('downloads.speed', { speed: speedFormat.format(speed) });
}

/** Seconds until the download ends at its current speed; nothing while the speed is 0. */
export function remainingSeconds(entry: DownloadActivity, game: GameSize): number | undefined {
  if (!(entry.speed > 0)) return undefined;
  return (downloadTotalMb(entry, game) - entry.doneMb) / entry.speed;
}

function remainingText(seconds: number): string {
  return i18n.t('downloads.remaining', { time: formatRemaining(seconds) });
}

/** The current download in the downloads view: "Pause", "3,2 Mo/s · 4 min restantes" or "0 Mo/s · …". */
export function panelActivityText(entry: DownloadActivity, game: GameSize): string {
  if (entry.paused) return i18n.t('action.pause');
  const seconds = remainingSeconds(entry, game);
  return `${formatSpeed(entry.speed)} · ${seconds === undefined ? '…' : remainingText(seconds)}`;
}

/** The end of the download bar's line: " · Pause", " · 3,2 Mo/s · 4 min restantes", or none at speed 0. */
export function barActivityText(entry: DownloadActivity, game: GameSize): string {
  if (entry.paused) return ` · ${i18n.t('action.pause')}`;
  const seconds = remainingSeconds(entry, game);
  return seconds === undefined ? '' : ` · ${formatSpeed(entry.speed)} · ${remainingText(seconds)}`;
}
