import { describe, expect, it } from 'vitest';
import { cardBadge, stateLabel } from './gameBadges';
import type { GameStatus } from '../store/types';

const sale = { priceMga: 25000, oldPriceMga: 35000, sizeMb: 1000 };

describe('cardBadge', () => {
  it.each([
    ['installed', { kind: 'installed' }, sale, { kind: 'installed', labelKey: 'status.installed' }],
    ['owned', { kind: 'owned' }, sale, { kind: 'owned', labelKey: 'status.owned' }],
    [
      'downloading: the cut share',
      { kind: 'downloading', download: { slug: 'a', doneMb: 426, paused: false, speed: 0 } },
      sale,
      { kind: 'progress', percent: 42 },
    ],
    ['in store with a discount', { kind: 'store' }, sale, { kind: 'discount', percent: 29 }],
    ['in store, old price not above the price', { kind: 'store' }, { ...sale, oldPriceMga: 20000 }, undefined],
    ['in store, old price 0', { kind: 'store' }, { ...sale, oldPriceMga: 0 }, undefined],
    ['in store without an old price', { kind: 'store' }, { priceMga: 25000, sizeMb: 1000 }, undefined],
  ] as const)('%s', (_, status, game, badge) => {
    expect(cardBadge(status as GameStatus, game)).toEqual(badge);
  });
});

describe('stateLabel', () => {
  it.each([
    ['store', { kind: 'price' }],
    ['installed', { kind: 'text', labelKey: 'status.installed', tone: 'positive' }],
    ['downloading', { kind: 'text', labelKey: 'nav.downloads', tone: 'accent' }],
    ['owned', { kind: 'text', labelKey: 'status.owned', tone: 'muted' }],
  ] as const)('%s', (kind, label) => {
    expect(stateLabel(kind)).toEqual(label);
  });
});
