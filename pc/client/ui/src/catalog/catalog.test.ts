import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell, type Answers, type FakeShell } from '../../tests/support/fakeShell';
import { refuseStorageWrites } from '../../tests/support/storage';
import { summary } from '../../tests/support/summary';
import { catalogCacheKey, createCatalog, findGame, isDownloadable, startInstall, type Catalog } from './catalog';
import type { GameSummary } from './gameSummary';
import { placeholderCatalog } from './placeholderCatalog';

const download = {
  url: 'https://cdn.example/zebu.zip',
  size: 1200,
  sha256: 'ab12',
  installed_size: 0,
  launch: 'bin/zebu.exe',
  mirrors: [],
};
const serverList = [
  summary({ slug: 'zebu-run', genres: ['Course'], download, version: '1.2.0' }),
  summary({ slug: 'vanilla-farm', genres: ['Simulation', 'Course'] }),
];
let catalog: Catalog;
const games = () => catalog.snapshot().games;
const state = () => ({
  slugs: games().map((game) => game.slug),
  featured: [...catalog.snapshot().featuredSlugs],
  genres: [...catalog.snapshot().genres],
});

let shell: FakeShell | undefined;
const inShell = (answers: Answers) => {
  shell?.uninstall();
  shell = installFakeShell(answers);
  return shell;
};

beforeEach(() => {
  localStorage.clear();
  catalog = createCatalog();
});
afterEach(() => {
  shell?.uninstall();
  shell = undefined;
  vi.restoreAllMocks();
});

describe('loadCachedCatalog', () => {
  it('shows the demonstration list on the first start ever', () => {
    catalog.loadCached();
    const slugs = placeholderCatalog.map((record) => record.slug);
    expect(state().slugs).toEqual(slugs);
    expect(catalog.snapshot().featuredSlugs).toEqual([5, 1, 7, 8, 9, 6].map((position) => slugs[position - 1]));
    expect(slugs.filter((slug) => isDownloadable(catalog.snapshot(), slug))).toEqual([]);
    const { genres, fromServer } = catalog.snapshot();
    expect(genres).toEqual([...genres].sort(new Intl.Collator('fr').compare));
    expect(new Set(genres).size).toBe(genres.length);
    expect(fromServer).toBe(false);
  });

  it('shows the cached answer, an empty one included', () => {
    localStorage.setItem(catalogCacheKey, JSON.stringify(serverList));
    catalog.loadCached();
    expect(state()).toEqual({
      slugs: ['zebu-run', 'vanilla-farm'],
      featured: ['zebu-run', 'vanilla-farm'],
      genres: ['Course', 'Simulation'],
    });
    expect(catalog.snapshot().fromServer).toBe(true);

    localStorage.setItem(catalogCacheKey, '[]');
    catalog.loadCached();
    expect(state()).toEqual({ slugs: [], featured: [], genres: [] });
  });

  it.each([
    ['text that is not JSON', '[{'],
    ['an object', '{}'],
    ['null', 'null'],
    ['a record that does not map', JSON.stringify([summary({ updated: 'hier' })])],
    ['a record whose genres are null', JSON.stringify([{ ...summary(), genres: null }])],
    ['a list of numbers', '[1,2]'],
  ])('removes a cache holding %s and shows the demonstration list', (_, cached) => {
    localStorage.setItem(catalogCacheKey, cached);
    catalog.loadCached();
    expect(localStorage.getItem(catalogCacheKey)).toBeNull();
    expect(games()).toHaveLength(placeholderCatalog.length);
  });

  it('shows the demonstration list for an empty cache', () => {
    localStorage.setItem(catalogCacheKey, '');
    catalog.loadCached();
    expect(games()).toHaveLength(placeholderCatalog.length);
  });
});

describe('applyCatalog', () => {
  beforeEach(() => {
    catalog.apply(serverList);
  });

  it.each<[string, GameSummary[]]>([
    ['the same list', serverList],
    ['a list differing only in members the page does not map', serverList.map((record) => ({
      ...record,
      id: '00000000-0000-0000-0000-000000000000',
      languages: ['Malagasy'],
      age_rating: 'PEGI 18',
      studio_slug: 'autre',
      android: { version: '9', ram: '2 Go', size_mb: 1 },
      sale_ends_at: '2027-01-01',
      platforms: ['android'],
    }))],
    ['a list differing only in the featured ranks', serverList.map((record, index) => ({
      ...record,
      featured_rank: 2 - index,
    }))],
  ])('counts %s as no change', (_, list) => {
    const before = catalog.snapshot();
    expect(catalog.apply(list)).toBe(false);
    expect(catalog.snapshot()).toBe(before);
    expect(catalog.snapshot().featuredSlugs).toEqual(['zebu-run', 'vanilla-farm']);
  });

  it('replaces the snapshot and tells the subscribers when the list changed', () => {
    const heard = vi.fn();
    catalog.subscribe(heard);
    const list = [
      summary({ slug: 'a', featured_rank: 3, genres: ['Stratégie', 'Action'] }),
      summary({ slug: 'b', genres: ['Éducatif', 'Zen'] }),
      summary({ slug: 'c', featured_rank: 1, genres: ['Action', 'Course'] }),
      summary({ slug: 'd', featured_rank: 3 }),
      summary({ slug: 'e', featured_rank: -2 }),
    ];
    expect(catalog.apply(list)).toBe(true);
    expect(heard).toHaveBeenCalledOnce();
    expect(state()).toEqual({
      slugs: ['a', 'b', 'c', 'd', 'e'],
      featured: ['e', 'c', 'a', 'd'],
      genres: ['Action', 'Course', 'Éducatif', 'Stratégie', 'Zen'],
    });
  });

  it('features the first five games when none has a rank', () => {
    const slugs = ['a', 'b', 'c', 'd', 'e', 'f', 'g'];
    catalog.apply(slugs.map((slug) => summary({ slug })));
    expect(catalog.snapshot().featuredSlugs).toEqual(['a', 'b', 'c', 'd', 'e']);
  });

  it('empties all three lists on an empty list, as a change', () => {
    expect(catalog.apply([])).toBe(true);
    expect(state()).toEqual({ slugs: [], featured: [], genres: [] });
  });

  it('changes nothing when one record does not map', () => {
    const list = [summary({ slug: 'new' }), summary({ slug: 'bad', release_date: 'demain' })];
    expect(() => catalog.apply(list)).toThrow();
    expect(state().slugs).toEqual(['zebu-run', 'vanilla-farm']);
  });
});

describe('refreshCatalog', () => {
  beforeEach(() => {
    catalog.loadCached();
  });

  it('asks nothing outside the shell', async () => {
    await expect(catalog.refresh()).resolves.toBe(false);
    expect(games()).toHaveLength(placeholderCatalog.length);
  });

  it('replaces the catalogue with the answer and caches the answer as received', async () => {
    const fake = inShell({ list_games: { result: serverList } });
    await expect(catalog.refresh()).resolves.toBe(true);
    expect(fake.calls).toEqual([{ cmd: 'list_games', args: {} }]);
    expect(state().slugs).toEqual(['zebu-run', 'vanilla-farm']);
    expect(localStorage.getItem(catalogCacheKey)).toBe(JSON.stringify(serverList));

    await expect(catalog.refresh()).resolves.toBe(false);
  });

  it.each<[string, Answers]>([
    ['a rejected command', { list_games: { error: 'api_unreachable' } }],
    ['an answer that is no list', { list_games: { result: { games: [] } } }],
    ['an answer with a record that does not map', {
      list_games: { result: [summary({ slug: 'new' }), summary({ updated: '31/12/2026' })] },
    }],
  ])('keeps the shown list and the last good cache on %s', async (_, answers) => {
    inShell({ list_games: { result: serverList } });
    await catalog.refresh();
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});

    inShell(answers);
    await expect(catalog.refresh()).resolves.toBe(false);
    expect(warn).toHaveBeenCalledWith('Catalogue en ligne indisponible :', expect.anything());
    expect(state().slugs).toEqual(['zebu-run', 'vanilla-farm']);
    expect(localStorage.getItem(catalogCacheKey)).toBe(JSON.stringify(serverList));

    // The next start shows the last good answer, not the demonstration list.
    catalog = createCatalog();
    catalog.loadCached();
    expect(state().slugs).toEqual(['zebu-run', 'vanilla-farm']);
  });

  it('shows an answer that storage refuses to keep, and keeps the older answer for the next start', async () => {
    inShell({ list_games: { result: serverList } });
    await catalog.refresh();
    refuseStorageWrites();

    inShell({ list_games: { result: [...serverList, summary({ slug: 'lemur-jump' })] } });
    await expect(catalog.refresh()).resolves.toBe(true);
    expect(state().slugs).toEqual(['zebu-run', 'vanilla-farm', 'lemur-jump']);
    expect(localStorage.getItem(catalogCacheKey)).toBe(JSON.stringify(serverList));

    // The next start shows the older answer at once, and its refresh brings the new one.
    catalog = createCatalog();
    catalog.loadCached();
    expect(state().slugs).toEqual(['zebu-run', 'vanilla-farm']);
    await expect(catalog.refresh()).resolves.toBe(true);
    expect(state().slugs).toEqual(['zebu-run', 'vanilla-farm', 'lemur-jump']);
  });
});

describe('downloads', () => {
  beforeEach(() => {
    catalog.apply([
      ...serverList,
      summary({ slug: 'demo-with-download', download, demo: true }),
      summary({ slug: 'mirrored', download: { ...download, mirrors: ['https://m1', 'https://m2'] } }),
    ]);
  });

  it.each([
    ['zebu-run', true],
    ['mirrored', true],
    ['vanilla-farm', false],
    ['demo-with-download', false],
    ['unknown', false],
  ])('%s downloadable: %s', (slug, downloadable) => {
    expect(isDownloadable(catalog.snapshot(), slug)).toBe(downloadable);
  });

  it.each([
    ['zebu-run', [download.url]],
    ['mirrored', ['https://m1', 'https://m2']],
  ])('installs %s from %j', async (slug, urls) => {
    const fake = inShell({ install_game: { result: null } });
    await expect(startInstall(findGame(catalog.snapshot(), slug)!)).resolves.toBeNull();
    expect(fake.calls).toEqual([{
      cmd: 'install_game',
      args: { slug, urls, size: 1200, sha256: 'ab12', launch: 'bin/zebu.exe', version: findGame(catalog.snapshot(), slug)!.version },
    }]);
  });

  it('refuses a game that is not downloadable without calling the shell', async () => {
    const fake = inShell({ install_game: { result: null } });
    await expect(startInstall(findGame(catalog.snapshot(), 'vanilla-farm')!)).rejects.toBeInstanceOf(Error);
    expect(fake.calls).toEqual([]);
  });
});
