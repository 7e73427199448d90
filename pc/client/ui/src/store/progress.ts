// How native game events change the persisted state. Each change is computed from the state
// current when the event is applied.
import type { GameExited, GameProgress } from '../bridge/commands';
import { installedEntry, type DownloadEntry, type DownloadPhase, type StoreState } from './types';

const megabytes = (bytes: number) => bytes / 1_000_000;

export const freshInstall = () => ({ playtimeMin: 0, lastPlayed: null });

function changedEntry(entry: DownloadEntry, progress: GameProgress): DownloadEntry | null | undefined {
  switch (progress.phase) {
    case 'download':
      return {
        ...entry,
        paused: false,
        phase: 'download',
        doneMb: megabytes(progress.done),
        totalMb: megabytes(progress.total),
        speed: megabytes(progress.speed ?? 0),
      };
    case 'verify':
    case 'extract':
      return { ...entry, paused: false, phase: progress.phase as DownloadPhase, doneMb: entry.totalMb ?? entry.doneMb, speed: 0 };
    case 'paused':
    case 'error':
      return {
        ...entry,
        paused: true,
        speed: 0,
        phase: 'download',
        doneMb: progress.done !== 0 ? megabytes(progress.done) : entry.doneMb,
      };
    case 'cancelled':
    case 'installed':
      return null;
    default:
      return undefined;
  }
}

/** The change a "game-progress" event makes; nothing for an unknown phase. */
export function applyProgress(state: StoreState, progress: GameProgress): Partial<StoreState> {
  const change: Partial<StoreState> = {};
  const index = state.downloads.findIndex((entry) => entry.slug === progress.slug);
  if (index >= 0) {
    const next = changedEntry(state.downloads[index]!, progress);
    if (next === null) change.downloads = state.downloads.filter((_, i) => i !== index);
    else if (next) change.downloads = state.downloads.map((entry, i) => (i === index ? next : entry));
  }
  if (progress.phase === 'installed') {
    change.installed = { ...state.installed, [progress.slug]: freshInstall() };
  }
  return change;
}

/** Adds the minutes of a game session to an installed game; nothing for another game. */
export function applyExited(state: StoreState, { slug, minutes }: GameExited): Partial<StoreState> {
  const entry = installedEntry(state.installed, slug);
  if (!entry) return {};
  return { installed: { ...state.installed, [slug]: { ...entry, playtimeMin: entry.playtimeMin + minutes } } };
}
