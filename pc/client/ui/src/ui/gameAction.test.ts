import { describe, expect, it } from 'vitest';
import { catalogGame, testDownload } from '../../tests/support/catalogGame';
import { i18n } from '../i18n/setup';
import type { DownloadEntry, GameStatus } from '../store/types';
import { gameActionState, type GameActionContext } from './gameAction';

const paying = catalogGame({ priceMga: 25000, sizeMb: 1000, download: testDownload });
const free = catalogGame({ priceMga: 0, sizeMb: 1000, download: testDownload });
const demo = catalogGame({ priceMga: 25000, sizeMb: 1000 });

const downloading = (fields: Partial<DownloadEntry>): GameStatus => ({
  kind: 'downloading',
  download: { slug: 'zebu-run', doneMb: 0, paused: false, speed: 0, ...fields },
});

function state(status: GameStatus, overrides: Partial<GameActionContext> = {}) {
  const chosen = gameActionState({ status, game: paying, isFirstDownload: false, user: null, ...overrides });
  return { ...chosen, text: i18n.t(chosen.labelKey, chosen.params) };
}

describe('gameActionState', () => {
  // Each case: the state, then what the button reads, its icon, what a click does, its look and
  // whether the icon pulses.
  const paid = 'Acheter · 25\u202f000 Ar';
  it.each([
    ['installed', { kind: 'installed' }, {}, ['Jouer', 'play', 'play', 'positive', false]],
    [
      'checking, whatever the share and the pause',
      downloading({ phase: 'verify', doneMb: 1000, totalMb: 1000, paused: true }),
      {},
      ['Installation…', 'download', 'openDownloads', 'progress', true],
    ],
    [
      'unpacking',
      downloading({ phase: 'extract', doneMb: 10, totalMb: 1000 }),
      {},
      ['Installation…', 'download', 'openDownloads', 'progress', true],
    ],
    [
      'paused at 42.6 %: cut',
      downloading({ doneMb: 426, totalMb: 1000, paused: true }),
      {},
      ['En pause · 42 %', 'pause', 'openDownloads', 'progress', false],
    ],
    [
      'first download at 99.7 %: cut',
      downloading({ doneMb: 997 }),
      { isFirstDownload: true },
      ['Téléchargement 99 %', 'download', 'openDownloads', 'progress', true],
    ],
    [
      'a downloadable game behind another: its total is known',
      downloading({ doneMb: 0, totalMb: 1000, phase: 'download' }),
      {},
      ['Téléchargement 0 %', 'download', 'openDownloads', 'progress', true],
    ],
    [
      'a demonstration game behind another',
      downloading({ doneMb: 0 }),
      { game: demo },
      ['En attente', 'download', 'openDownloads', 'progress', true],
    ],
    ['owned', { kind: 'owned' }, {}, ['Installer · 1 Go', 'download', 'install', 'accent', false]],
    [
      'in store, not downloadable',
      { kind: 'store' },
      { game: demo },
      ['Bientôt disponible', 'cart', 'none', 'unavailable', false],
    ],
    [
      'in store, free, not downloadable',
      { kind: 'store' },
      { game: catalogGame({ priceMga: 0 }) },
      ['Bientôt disponible', 'cart', 'none', 'unavailable', false],
    ],
    [
      'in store, free',
      { kind: 'store' },
      { game: free, user: { balance_mga: 0 } },
      ['Obtenir gratuitement', 'download', 'get', 'positive', false],
    ],
    ['in store, nobody signed in', { kind: 'store' }, {}, [paid, 'cart', 'get', 'accent', false]],
    [
      'in store, balance below the price',
      { kind: 'store' },
      { user: { balance_mga: 10000 } },
      [paid, 'cart', 'paySoon', 'accent', false],
    ],
    [
      'in store, balance equal to the price',
      { kind: 'store' },
      { user: { balance_mga: 25000 } },
      [paid, 'cart', 'get', 'accent', false],
    ],
  ] as const)('%s', (_, status, overrides, [text, icon, action, look, pulsing]) => {
    expect(state(status as GameStatus, overrides as Partial<GameActionContext>)).toMatchObject({
      text,
      icon,
      action,
      look,
      pulsing,
    });
  });

  it.each([
    ['paused', downloading({ doneMb: 426, totalMb: 1000, paused: true }), 42],
    ['past the total', downloading({ doneMb: 1200, totalMb: 1000 }), 100],
    ['from the game size', downloading({ doneMb: 500 }), 50],
  ])('fills a downloading button to the cut share: %s', (_, status, fill) => {
    expect(state(status, { isFirstDownload: true }).fill).toBe(fill);
  });

  it('gives the disabled button its tooltip', () => {
    expect(state({ kind: 'store' }, { game: demo }).tooltipKey).toBe('account.paySoon');
  });
});
