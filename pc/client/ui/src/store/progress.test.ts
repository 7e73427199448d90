import { describe, expect, it } from 'vitest';
import type { GameProgress } from '../bridge/commands';
import { applyExited, applyProgress } from './progress';
import { emptyState, type DownloadEntry, type StoreState } from './types';

const running: DownloadEntry = { slug: 'zebu-run', doneMb: 300, paused: false, speed: 5, totalMb: 1200, phase: 'download' };
const other: DownloadEntry = { slug: 'baobab', doneMb: 1, paused: true, speed: 0, totalMb: 500, phase: 'download' };
const before: StoreState = {
  ...emptyState(),
  downloads: [other, running],
  installed: { 'zebu-run': { playtimeMin: 40, lastPlayed: "Aujourd'hui" } },
};
const progress = (phase: string, done = 0, total = 1_200_000_000, speed: number | null = 0): GameProgress => ({
  slug: 'zebu-run',
  phase,
  done,
  total,
  speed,
  error: phase === 'error' ? 'network_error' : null,
});
const fresh = { playtimeMin: 0, lastPlayed: null };

describe('game progress', () => {
  it.each<[string, GameProgress, Partial<DownloadEntry> | null]>([
    ['download', progress('download', 450_000_000, 1_250_000_000, 2_500_000), { doneMb: 450, totalMb: 1250, speed: 2.5 }],
    ['download without a measured speed', progress('download', 450_000_000, 1_200_000_000, null), { doneMb: 450, speed: 0 }],
    ['verify', progress('verify', 1_200_000_000), { phase: 'verify', doneMb: 1200, speed: 0 }],
    ['extract', progress('extract', 3, 90), { phase: 'extract', doneMb: 1200, speed: 0 }],
    ['paused', progress('paused', 310_000_000), { paused: true, speed: 0, doneMb: 310 }],
    ['paused with nothing kept', progress('paused', 0), { paused: true, speed: 0, doneMb: 300 }],
    ['error', progress('error'), { paused: true, speed: 0, doneMb: 300, phase: 'download' }],
    ['cancelled', progress('cancelled'), null],
    ['installed', progress('installed', 1_200_000_000), null],
  ])('%s', (_, event, change) => {
    const after = applyProgress(before, event);
    expect(after.downloads).toEqual(change ? [other, { ...running, ...change }] : [other]);
  });

  it('takes the entry’s own amount for verify when it has no total', () => {
    const simulatedLike = { ...before, downloads: [{ slug: 'zebu-run', doneMb: 7, paused: true, speed: 0 }] };
    expect(applyProgress(simulatedLike, progress('verify')).downloads).toEqual([
      { slug: 'zebu-run', doneMb: 7, paused: false, speed: 0, phase: 'verify' },
    ]);
  });

  it('installs afresh on "installed", with or without an entry, replacing an installed entry', () => {
    expect(applyProgress(before, progress('installed')).installed).toEqual({ 'zebu-run': fresh });
    const noEntry = { ...emptyState(), downloads: [other] };
    expect(applyProgress(noEntry, progress('installed'))).toEqual({ installed: { 'zebu-run': fresh } });
  });

  it.each(['download', 'cancelled', 'error', 'unknown'])('changes nothing on "%s" for a slug without an entry', (phase) => {
    expect(applyProgress({ ...emptyState(), downloads: [other] }, progress(phase))).toEqual({});
  });

  it('ignores an unknown phase', () => {
    expect(applyProgress(before, progress('resume'))).toEqual({});
  });
});

describe('game exited', () => {
  it('adds the minutes to an installed game only', () => {
    expect(applyExited(before, { slug: 'zebu-run', minutes: 5 }).installed).toEqual({
      'zebu-run': { playtimeMin: 45, lastPlayed: "Aujourd'hui" },
    });
    expect(applyExited(before, { slug: 'baobab', minutes: 5 })).toEqual({});
    expect(applyExited(before, { slug: 'constructor', minutes: 5 })).toEqual({});
  });
});
