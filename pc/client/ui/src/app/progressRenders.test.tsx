// What a download's progress event draws again in the whole page, on every view: the download
// bar and that game's own controls, nothing else. Each component below is counted as it renders,
// with the game it shows.
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell, settle, type FakeShell } from '../../tests/support/fakeShell';
import { quietStart, testCatalog, testGames } from '../../tests/support/store';
import { storeStateKey } from '../store/persistence';
import { AppShell } from './AppShell';

const { countRenders, renders } = vi.hoisted(() => {
  const renders = new Map<string, number>();
  type Props = { slug?: string; game?: { slug: string } };
  /** The module with each of its components counted under "Name" or "Name:slug" as it renders. */
  async function countRenders(importOriginal: () => Promise<Record<string, unknown>>) {
    const { memo } = await import('react');
    const original = await importOriginal();
    const counted = (name: string, component: (props: Props) => unknown) =>
      function Counted(props: Props) {
        const key = [name, props.slug ?? props.game?.slug].filter(Boolean).join(':');
        renders.set(key, (renders.get(key) ?? 0) + 1);
        return component(props);
      };
    const entries = Object.entries(original).map(([name, value]) => {
      if (!/^[A-Z]/.test(name)) return [name, value];
      if (typeof value === 'function') return [name, counted(name, value as (props: Props) => unknown)];
      const memoized = value as { $$typeof?: symbol; type?: (props: Props) => unknown };
      if (memoized.$$typeof === Symbol.for('react.memo') && memoized.type) {
        return [name, memo(counted(name, memoized.type) as (props: Props) => null)];
      }
      return [name, value];
    });
    return Object.fromEntries(entries);
  }
  return { countRenders, renders };
});

vi.mock('./AmbientBackground', countRenders);
vi.mock('./AppBody', countRenders);
vi.mock('./MainArea', countRenders);
vi.mock('./ToastStack', countRenders);
vi.mock('./friends/FriendsPanel', countRenders);
vi.mock('./titlebar/TitleBar', countRenders);
vi.mock('./titlebar/NavTabs', countRenders);
vi.mock('./titlebar/ShortcutButtons', countRenders);
vi.mock('../search/HeaderSearch', countRenders);
vi.mock('../account/AccountMenu', countRenders);
vi.mock('../views/home/HomeView', countRenders);
vi.mock('../views/home/HeroCarousel', countRenders);
vi.mock('../views/home/GameRow', countRenders);
vi.mock('../views/catalog/CatalogView', countRenders);
vi.mock('../views/CardGrid', countRenders);
vi.mock('../views/library/LibraryView', countRenders);
vi.mock('../views/wishlist/WishlistView', countRenders);
vi.mock('../views/downloads/DownloadsView', countRenders);
vi.mock('../views/downloads/DownloadBar', countRenders);
vi.mock('../views/settings/SettingsView', countRenders);
vi.mock('../views/game/GamePage', countRenders);
vi.mock('../ui/GameCard', countRenders);
vi.mock('../ui/GameActionButton', countRenders);
vi.mock('../ui/WishButton', countRenders);

let shell: FakeShell;
afterEach(() => {
  cleanup();
  shell?.uninstall();
});

// Zebu Run downloads, first on the carousel; Baobab waits behind it; both are owned.
const games = testGames.map((game) => ({
  ...game,
  cover_url: `/${game.slug}.webp`,
  icon_url: `/${game.slug}-icon.webp`,
  featured_rank: game.slug === 'zebu-run' ? 1 : null,
}));
const saved = {
  owned: ['zebu-run', 'baobab'],
  installed: {},
  downloads: [
    { slug: 'zebu-run', doneMb: 0, paused: true, speed: 0 },
    { slug: 'baobab', doneMb: 0, paused: true, speed: 0 },
  ],
  wishlist: ['zebu-run'],
};
const progress = (done: number) => ({ slug: 'zebu-run', phase: 'download', done, total: 1_200_000_000, speed: 2_000_000, error: null });

/** Each view, and how the title bar or the page opens it. */
const views: [string, () => void][] = [
  ['Accueil', () => {}],
  ['Catalogue', () => fireEvent.click(screen.getByRole('button', { name: 'Catalogue' }))],
  ['Bibliothèque', () => fireEvent.click(screen.getByRole('button', { name: 'Bibliothèque' }))],
  ['Liste de souhaits', () => fireEvent.click(screen.getByRole('button', { name: 'Liste de souhaits' }))],
  ['Téléchargements', () => fireEvent.click(screen.getByRole('button', { name: 'Téléchargements' }))],
  ['Paramètres', () => fireEvent.click(screen.getByRole('button', { name: 'Paramètres' }))],
  [
    'the game page',
    () => {
      fireEvent.click(screen.getByRole('button', { name: 'Catalogue' }));
      fireEvent.click(within(screen.getByRole('main')).getAllByRole('button', { name: /^Zebu Run/ })[0]!);
    },
  ],
];

const footerText = () => screen.getByRole('contentinfo').textContent;

describe('a download progress event', () => {
  it.each(views)('on %s, draws the download bar and the game’s own controls only', async (_, open) => {
    localStorage.clear();
    localStorage.setItem(storeStateKey, JSON.stringify(saved));
    shell = installFakeShell(quietStart);
    render(<AppShell catalog={testCatalog(games)} />);
    await act(settle);
    open();
    act(() => shell.emit('game-progress', progress(120_000_000)));
    await act(settle);
    expect(footerText()).toContain('10 %');

    renders.clear();
    act(() => shell.emit('game-progress', progress(240_000_000)));
    expect(footerText()).toContain('20 %');
    const drawn = [...renders.keys()];
    expect(drawn).toContain('DownloadBar');
    expect(drawn.filter((key) => !['DownloadBar', 'GameActionButton:zebu-run', 'GameCard:zebu-run'].includes(key))).toEqual([]);
    // What shows the progress in the view followed it.
    expect(screen.getByRole('main').textContent).not.toMatch(/(^|\D)10 %/);
  });
});
