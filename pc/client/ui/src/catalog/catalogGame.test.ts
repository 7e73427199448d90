import { describe, expect, it } from 'vitest';
import { summary } from '../../tests/support/summary';
import { toCatalogGame } from './catalogGame';
import { formatDate, formatShownDate } from './dates';
import type { GameSummary } from './gameSummary';
import { localizeImageUrl } from './pictures';

const site = 'https://zumistore.mg';
const download = {
  url: 'https://cdn.example/zebu.zip',
  size: 1200,
  sha256: 'ab12',
  installed_size: 2_500_000,
  launch: 'zebu.exe',
  mirrors: [],
};
const spec = { os: 'Linux', cpu: 'c', ram: '2 Go', gpu: 'g', storage: '1 Go' };

describe('toCatalogGame', () => {
  it('maps a record with only the required members to every default', () => {
    expect(toCatalogGame(summary())).toEqual({
      slug: 'zebu-run',
      title: 'Zebu Run',
      studio: 'Zumi Store',
      genres: [],
      description: 'Court.',
      about: '',
      features: [],
      cover: '',
      icon: '',
      screenshots: [],
      priceMga: 15000,
      rating: 0,
      ratingCount: 0,
      madeInMg: false,
      sizeMb: 1,
      version: '',
      updated: '',
      release: '',
      minimum: {
        os: 'Windows 10 64 bits',
        cpu: 'Processeur double cœur',
        ram: '4 Go',
        gpu: 'Compatible DirectX 11',
        storage: '1 Mo',
      },
      recommended: {
        os: 'Windows 11 64 bits',
        cpu: 'Processeur quatre cœurs',
        ram: '8 Go',
        gpu: 'Carte graphique dédiée',
        storage: '1 Mo',
      },
      tags: [],
      popularity: 0,
    });
  });

  // Each case: members of the record, and what the mapped game holds for the fields named.
  it.each<[string, Partial<GameSummary>, Record<string, unknown>]>([
    ['a studio', { studio: 'Tsara' }, { studio: 'Tsara' }],
    ['an old price', { old_price_mga: 20000 }, { oldPriceMga: 20000 }],
    ['an old price of 0', { old_price_mga: 0 }, { oldPriceMga: 0 }],
    ['a rating', { rating: 4.7, rating_count: 12 }, { rating: 4.7, ratingCount: 12 }],
    ['a rating that was not finite', { rating: null }, { rating: 0 }],
    ['made in Madagascar', { made_in_mg: true }, { madeInMg: true }],
    ['a size', { size: 14_500_000_000 }, { sizeMb: 14500 }],
    ['a size rounding half up', { size: 2_500_000 }, { sizeMb: 3 }],
    ['a size just under a half', { size: 2_499_999 }, { sizeMb: 2 }],
    ['a tiny size', { size: 10 }, { sizeMb: 1 }],
    ['no size, a download', { download }, { sizeMb: 3 }],
    ['no size, an empty download', { download: { ...download, installed_size: 0 } }, { sizeMb: 1 }],
    ['a size and a download', { size: 7_000_000, download }, { sizeMb: 7 }],
    ['requirements', { requirements: { minimum: spec, recommended: spec } }, { minimum: spec, recommended: spec }],
    ['dates', { release_date: '2026-09-12', updated: '2026-05-01T23:30:00Z' }, { release: '12 sept. 2026', updated: '1 mai 2026' }],
    ['a description', { description: 'Long.' }, { about: 'Long.', description: 'Court.' }],
  ])('maps %s', (_, members, expected) => {
    expect(toCatalogGame(summary(members))).toMatchObject(expected);
  });

  it('states the size in both default requirement blocks', () => {
    const game = toCatalogGame(summary({ size: 14_500_000_000 }));
    expect([game.minimum.storage, game.recommended.storage]).toEqual(['14,5 Go', '14,5 Go']);
  });

  it('keeps the defaults of members that an older cache lacks', () => {
    const partial = summary();
    for (const key of ['features', 'tags', 'rating_count', 'popularity', 'made_in_mg'] as const) {
      delete (partial as Partial<GameSummary>)[key];
    }
    expect(toCatalogGame(partial)).toMatchObject({
      features: [],
      tags: [],
      ratingCount: 0,
      popularity: 0,
      madeInMg: true,
    });
  });

  it.each<[string, Partial<GameSummary>, unknown]>([
    ['a download', { download }, {
      url: download.url,
      mirrors: [download.url],
      size: 1200,
      sha256: 'ab12',
      launch: 'zebu.exe',
    }],
    ['a download with mirrors', { download: { ...download, mirrors: ['https://a', 'https://b'] } }, {
      url: download.url,
      mirrors: ['https://a', 'https://b'],
      size: 1200,
      sha256: 'ab12',
      launch: 'zebu.exe',
    }],
    ['a demonstration with a download', { download, demo: true }, undefined],
    ['no download', { demo: false }, undefined],
  ])('gives %s', (_, members, expected) => {
    const game = toCatalogGame(summary(members));
    expect(game.download).toEqual(expected);
    expect('download' in game).toBe(expected !== undefined);
  });

  it.each<[string, Partial<GameSummary>, Record<string, string | string[] | undefined>]>([
    [
      'embedded pictures',
      {
        cover_url: `${site}/placeholders/covers/lemur-quest.webp`,
        icon_url: `${site}/placeholders/icons/lemur.webp`,
        screenshots: [`${site}/placeholders/shots/lemur-quest-1.webp`, 'https://cdn.example/2.webp'],
      },
      {
        cover: '/placeholders/covers/lemur-quest.webp',
        icon: '/placeholders/icons/lemur.webp',
        screenshots: ['/placeholders/shots/lemur-quest-1.webp', 'https://cdn.example/2.webp'],
        thumb: '/placeholders/covers-small/lemur-quest.webp',
        tiny: '/placeholders/tiny/lemur-quest.webp',
        shotThumb: '/placeholders/shots-small/lemur-quest-1.webp',
      },
    ],
    [
      'remote pictures',
      { cover_url: 'https://cdn.example/c.webp', screenshots: ['https://cdn.example/1.webp'] },
      {
        cover: 'https://cdn.example/c.webp',
        icon: 'https://cdn.example/c.webp',
        thumb: undefined,
        tiny: undefined,
        shotThumb: undefined,
      },
    ],
    [
      'no cover: the first screenshot',
      { screenshots: [`${site}/placeholders/covers/nosy-drift.webp`] },
      {
        cover: '/placeholders/covers/nosy-drift.webp',
        icon: '',
        thumb: '/placeholders/covers-small/nosy-drift.webp',
        tiny: '/placeholders/tiny/nosy-drift.webp',
        shotThumb: undefined,
      },
    ],
    [
      'an embedded picture outside the covers folder',
      { cover_url: `${site}/placeholders/icons/zebu.webp` },
      { thumb: '/placeholders/icons/zebu.webp', tiny: '/placeholders/icons/zebu.webp' },
    ],
  ])('maps %s', (_, members, expected) => {
    const game = toCatalogGame(summary(members)) as unknown as Record<string, unknown>;
    for (const [key, value] of Object.entries(expected)) expect(game[key], key).toEqual(value);
  });

  // A damaged cache holds such records; each must fail, not reach the views half-mapped.
  const damaged = (members: Record<string, unknown>) => summary(members as Partial<GameSummary>);
  it.each([
    ['an unreadable date', summary({ updated: 'bientôt' })],
    ['an unreadable release date', summary({ release_date: '2026-13-45' })],
    ['no record', null],
    ['a number', 5],
    ['a list', []],
    ['genres that are null', damaged({ genres: null })],
    ['a genre that is no text', damaged({ genres: ['Course', 3] })],
    ['a title that is no text', damaged({ title: 12 })],
    ['no slug', damaged({ slug: undefined })],
    ['tags that are no list', damaged({ tags: 'course' })],
    ['a screenshot that is no text', damaged({ screenshots: [{}] })],
    ['a price in text', damaged({ price_mga: '15000' })],
    ['a rating in text', damaged({ rating: '4.5' })],
    ['made in Madagascar in text', damaged({ made_in_mg: 'oui' })],
    ['a cover that is no text', damaged({ cover_url: 7 })],
    ['a download without an address', damaged({ download: { ...download, url: null } })],
    ['a download that is no record', damaged({ download: 'zebu.zip' })],
    ['requirements without the recommended ones', damaged({ requirements: { minimum: spec } })],
    ['requirements with a number', damaged({ requirements: { minimum: spec, recommended: { ...spec, ram: 4 } } })],
  ])('fails on %s', (_, record) => {
    expect(() => toCatalogGame(record as GameSummary)).toThrow();
  });
});

describe('localizeImageUrl', () => {
  it.each([
    [`${site}/placeholders/covers/a.webp`, '/placeholders/covers/a.webp'],
    [`${site}/placeholders/`, '/placeholders/'],
    [`${site}/placeholder/a.webp`, `${site}/placeholder/a.webp`],
    [`${site}/PLACEHOLDERS/a.webp`, `${site}/PLACEHOLDERS/a.webp`],
    [`HTTPS://zumistore.mg/placeholders/a.webp`, `HTTPS://zumistore.mg/placeholders/a.webp`],
    [`http://zumistore.mg/placeholders/a.webp`, `http://zumistore.mg/placeholders/a.webp`],
    [`https://cdn.example${site}/placeholders/a.webp`, `https://cdn.example${site}/placeholders/a.webp`],
    ['', ''],
  ])('%j gives %j', (url, local) => {
    expect(localizeImageUrl(url)).toBe(local);
  });
});

describe('formatDate', () => {
  it.each([
    ['2026-09-12', '12 sept. 2026'],
    ['2026-01-01', '1 janv. 2026'],
    ['2026-06-05T23:59:59Z', '5 juin 2026'],
    ['2026-06-05T23:30:00-02:00', '6 juin 2026'],
    ['', ''],
    [null, ''],
    [undefined, ''],
  ])('%j gives %j', (value, text) => {
    expect(formatDate(value)).toBe(text);
    expect(formatShownDate(value)).toBe(text);
  });

  it.each([['pas une date'], ['2026-13-45'], ['1'], ['Dec 2026'], ['2026'], ['2026-02-30'], ['12/09/2026'], ['2026-09-12 10:00']])(
    '%j fails the mapping and shows as no text',
    (value) => {
      expect(() => formatDate(value)).toThrow();
      expect(formatShownDate(value)).toBe('');
    },
  );
});
