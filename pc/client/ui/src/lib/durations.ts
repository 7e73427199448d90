// Durations as the downloads and the library show them.
import { i18n } from '../i18n/setup';

const secondsPerHour = 3600;

/**
 * Time left: "7 min" below an hour (minutes rounded up), else "1 h 05 min"; 60 minutes carry
 * into the hour ("2 h 00 min"). A negative time counts as none; no number gives no text.
 */
export function formatRemaining(seconds: number): string {
  if (!Number.isFinite(seconds)) return '';
  const left = Math.max(0, seconds);
  const hours = Math.floor(left / secondsPerHour);
  const minutes = Math.ceil((left % secondsPerHour) / 60);
  if (hours === 0) return `${minutes} min`;
  if (minutes === 60) return `${hours + 1} h 00 min`;
  return `${hours} h ${String(minutes).padStart(2, '0')} min`;
}

/** Play time: "59 min de jeu" below an hour, else whole hours, halves upward (90 minutes: "2 h de jeu"). */
export function formatPlaytime(minutes: number): string {
  if (minutes >= 60) return i18n.t('library.playtime', { hours: Math.round(minutes / 60) });
  return i18n.t('library.playtimeMin', { min: minutes });
}
