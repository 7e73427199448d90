import { afterEach, describe, expect, it } from 'vitest';
import { placeholderCatalog } from '../catalog/placeholderCatalog';
import { savedState, startTestStore, testCatalog, type TestStore } from '../../tests/support/store';
import { parseStoreState, restoreStoreState } from './persistence';
import { emptyState } from './types';

let running: TestStore | undefined;
afterEach(() => running?.stop());

const state = (text: string) => parseStoreState(text);

describe('reading the saved state', () => {
  it.each([
    ['nothing saved', null],
    ['an empty text', ''],
    ['text that is not JSON', '{"owned": ['],
    ['a list', '[]'],
    ['null', 'null'],
  ])('gives the empty state for %s', (_, text) => {
    expect(parseStoreState(text)).toEqual(emptyState());
  });

  it('keeps every readable entry and drops only the wrong ones', () => {
    const text = JSON.stringify({
      owned: ['zebu-run', 7, 'baobab', 'zebu-run'],
      installed: {
        'zebu-run': { playtimeMin: 12, lastPlayed: "Aujourd'hui" },
        baobab: { playtimeMin: '12', lastPlayed: null },
        'vanilla-farm': { playtimeMin: 0, lastPlayed: 3 },
        'lemur-jump': { playtimeMin: 1, lastPlayed: null },
      },
      downloads: [
        { slug: 'zebu-run', doneMb: 10, paused: false, speed: 2, totalMb: 1200, phase: 'verify' },
        { slug: 'baobab', doneMb: -1, paused: false, speed: 0 },
        { slug: 'vanilla-farm', doneMb: 5, paused: true, speed: 0, phase: 'unzip' },
        { slug: 'lemur-jump', doneMb: 5, paused: true, speed: 0 },
        { slug: 'lemur-jump', doneMb: 9, paused: true, speed: 0 },
      ],
      wishlist: 'baobab',
    });
    expect(state(text)).toEqual({
      owned: ['zebu-run', 'baobab'],
      installed: {
        'zebu-run': { playtimeMin: 12, lastPlayed: "Aujourd'hui" },
        'lemur-jump': { playtimeMin: 1, lastPlayed: null },
      },
      downloads: [
        { slug: 'zebu-run', doneMb: 10, paused: false, speed: 2, totalMb: 1200, phase: 'verify' },
        { slug: 'lemur-jump', doneMb: 5, paused: true, speed: 0 },
      ],
      wishlist: [],
    });
  });

  it('takes a slug named like an object member as an ordinary slug', () => {
    const parsed = state('{"installed": {"__proto__": {"playtimeMin": 1, "lastPlayed": null}}}');
    expect(Object.getPrototypeOf(parsed.installed)).toBe(Object.prototype);
    expect(Object.keys(parsed.installed)).toEqual(['__proto__']);
  });
});

describe('restoring against the catalogue', () => {
  const saved = {
    owned: ['zebu-run', 'gone', 'vanilla-farm'],
    installed: { gone: { playtimeMin: 3, lastPlayed: null } },
    downloads: [
      { slug: 'zebu-run', doneMb: 300, paused: false, speed: 4, totalMb: 1200, phase: 'extract' as const },
      { slug: 'vanilla-farm', doneMb: 90, paused: false, speed: 3 },
      { slug: 'gone', doneMb: 1, paused: false, speed: 1 },
    ],
    wishlist: ['gone', 'baobab'],
  };

  it('drops games missing from a server catalogue and pauses native downloads', () => {
    expect(restoreStoreState(saved, testCatalog().snapshot())).toEqual({
      owned: ['zebu-run', 'vanilla-farm'],
      installed: {},
      downloads: [
        { slug: 'zebu-run', doneMb: 300, paused: true, speed: 0, totalMb: 1200, phase: 'download' },
        { slug: 'vanilla-farm', doneMb: 90, paused: false, speed: 3 },
      ],
      wishlist: ['baobab'],
    });
  });

  it.each([
    ['the demonstration list', testCatalog(placeholderCatalog, false)],
    ['an empty server list', testCatalog([])],
  ])('keeps every entry against %s, and pauses the native download all the same', (_, catalog) => {
    expect(restoreStoreState(saved, catalog.snapshot())).toEqual({
      ...saved,
      downloads: [
        { slug: 'zebu-run', doneMb: 300, paused: true, speed: 0, totalMb: 1200, phase: 'download' },
        ...saved.downloads.slice(1),
      ],
    });
  });
});

describe('saving', () => {
  it('writes the restored state at once when the store starts, and every change after', () => {
    running = startTestStore({
      answers: null,
      saved: { owned: ['gone', 'zebu-run'], downloads: [{ slug: 'zebu-run', doneMb: 5, paused: false, speed: 1, totalMb: 1200, phase: 'verify' }] },
    });
    expect(savedState()).toEqual({
      owned: ['zebu-run'],
      installed: {},
      downloads: [{ slug: 'zebu-run', doneMb: 5, paused: true, speed: 0, totalMb: 1200, phase: 'download' }],
      wishlist: [],
    });
    running.value().toggleWish('baobab');
    expect(savedState()).toMatchObject({ wishlist: ['baobab'] });
  });

  it('keeps a simulated download running across a restart', () => {
    const entry = { slug: 'vanilla-farm', doneMb: 90, paused: false, speed: 3 };
    running = startTestStore({ answers: null, saved: { downloads: [entry] } });
    running.timers.advance(500);
    expect(running.value().downloads[0]).toEqual({ ...entry, doneMb: 90 + 30 * 3, speed: 3 });
  });
});
