import { act, cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { User } from '../bridge/commands';
import { settle, type Answers } from '../../tests/support/fakeShell';
import { renderWithStore } from '../../tests/support/render';
import { quietStart, testCatalog, testGames, type TestStore } from '../../tests/support/store';
import type { DownloadEntry, StoreState } from '../store/types';
import { GameActionButton } from './GameActionButton';

let running: TestStore | undefined;
afterEach(() => {
  cleanup();
  running?.stop();
});

// The test games, and a free downloadable one.
const catalog = () => testCatalog([...testGames, { ...testGames[1]!, slug: 'baobab-libre', title: 'Baobab Libre', price_mga: 0 }]);
const vanilla = (fields: Partial<DownloadEntry>): DownloadEntry => ({ slug: 'vanilla-farm', doneMb: 0, paused: false, speed: 0, ...fields });
const zebuInstalled = { installed: { 'zebu-run': { playtimeMin: 0, lastPlayed: null } } };

const signedIn = (balance: number): Answers => ({
  account_me: { result: { display_name: 'Rova', balance_mga: balance } as User },
  account_library: { result: [] },
  account_wishlist_sync: { result: [] },
  account_acquire: { result: { display_name: 'Rova', balance_mga: balance - 15000 } as User },
  install_game: { result: null },
});

interface Outcome {
  /** The button's text after the click. */
  label?: string;
  toasts?: string[];
  commands?: string[];
  view?: string;
  authOpen?: string | null;
  downloads?: string[];
}

async function mount(slug: string, saved: Partial<StoreState>, answers: Answers = {}) {
  const onDisk = Object.keys(saved.installed ?? {}).map((installed) => ({ slug: installed, version: '1' }));
  const rendered = renderWithStore(<GameActionButton slug={slug} />, {
    saved,
    catalog: catalog(),
    answers: { ...quietStart, installed_games: { result: onDisk }, launch_game: { result: null }, ...answers },
  });
  running = rendered.running;
  await act(() => settle());
  return rendered.running;
}

describe('GameActionButton', () => {
  // Each row: the game and the store around it, what the button reads, then what a click leads to.
  it.each<[string, string, Partial<StoreState>, Answers, string, Outcome]>([
    ['installed: plays', 'zebu-run', zebuInstalled, {}, 'Jouer', { commands: ['launch_game'], toasts: ['Lancement de Zebu Run…'] }],
    [
      'paused at 42.6 %: cut',
      'vanilla-farm',
      { owned: ['vanilla-farm'], downloads: [vanilla({ doneMb: 1278, paused: true })] },
      {},
      'En pause · 42 %',
      { view: 'downloads' },
    ],
    [
      'first download at 99.7 %: cut',
      'vanilla-farm',
      { owned: ['vanilla-farm'], downloads: [vanilla({ doneMb: 2991 })] },
      {},
      'Téléchargement 99 %',
      { view: 'downloads' },
    ],
    [
      'a demonstration game waiting behind another',
      'lemur-jump',
      { owned: ['vanilla-farm', 'lemur-jump'], downloads: [vanilla({}), { ...vanilla({}), slug: 'lemur-jump' }] },
      {},
      'En attente',
      { view: 'downloads' },
    ],
    [
      'owned: installs',
      'vanilla-farm',
      { owned: ['vanilla-farm'] },
      {},
      'Installer · 3 Go',
      { label: 'Téléchargement 0 %', downloads: ['vanilla-farm'], toasts: ['Vanilla Farm ajouté aux téléchargements.'] },
    ],
    ['not downloadable: disabled', 'lemur-jump', {}, {}, 'Bientôt disponible', { toasts: [], commands: [], view: 'home' }],
    ['free, nobody signed in: asks to sign in', 'baobab-libre', {}, {}, 'Obtenir gratuitement', { authOpen: 'login', commands: [] }],
    ['for sale, nobody signed in: asks to sign in', 'zebu-run', {}, {}, 'Acheter · 15\u202f000 Ar', { authOpen: 'login', commands: [] }],
    [
      'balance below the price: only the toast',
      'zebu-run',
      {},
      signedIn(10000),
      'Acheter · 15\u202f000 Ar',
      { toasts: ['Paiement par mobile money bientôt disponible.'], commands: [] },
    ],
    [
      'enough balance: acquires and downloads at once',
      'zebu-run',
      {},
      signedIn(50000),
      'Acheter · 15\u202f000 Ar',
      { label: 'Téléchargement 0 %', commands: ['account_acquire', 'install_game'], downloads: ['zebu-run'] },
    ],
  ])('%s', async (_, slug, saved, answers, label, outcome) => {
    const store = await mount(slug, saved, answers);
    const before = store.shell!.calls.length;
    expect(screen.getByRole('button').textContent).toBe(label);

    fireEvent.click(screen.getByRole('button'));
    await act(() => settle());
    const value = store.value();
    expect({
      label: screen.getByRole('button').textContent,
      toasts: value.toasts.map((toast) => toast.text),
      commands: store.shell!.calls.slice(before).map((call) => call.cmd),
      view: value.route.view,
      authOpen: value.authOpen,
      downloads: value.downloads.map((entry) => entry.slug),
    }).toMatchObject(outcome);
  });

  it('reads "Installation…" while the native side checks the archive, and leads to the downloads', async () => {
    const store = await mount('zebu-run', { owned: ['zebu-run'], downloads: [{ slug: 'zebu-run', doneMb: 30, paused: true, speed: 0, totalMb: 1200 }] });
    act(() => store.shell!.emit('game-progress', { slug: 'zebu-run', phase: 'verify', done: 0, total: 0, speed: null, error: null }));
    await act(() => settle());
    expect(screen.getByRole('button').textContent).toBe('Installation…');
    fireEvent.click(screen.getByRole('button'));
    expect(store.value().route.view).toBe('downloads');
  });

  it('fills the downloading button to the cut share, and shows the disabled one with its tooltip', async () => {
    await mount('vanilla-farm', { owned: ['vanilla-farm'], downloads: [vanilla({ doneMb: 1278, paused: true })] });
    expect(screen.getByRole('button').querySelector<HTMLElement>('[style]')?.style.width).toBe('42%');
    cleanup();

    await mount('lemur-jump', {});
    const button = screen.getByRole('button');
    expect(button).toHaveProperty('disabled', true);
    expect(button.title).toBe('Paiement par mobile money bientôt disponible.');
    expect(button.className).toContain('cursor-not-allowed');
  });

  it('counts as the first download the first entry whose game the catalogue holds', async () => {
    const rendered = renderWithStore(<GameActionButton slug="lemur-jump" />, {
      answers: null,
      // The demonstration list keeps every saved entry, the one of a game it lacks too.
      catalog: testCatalog(testGames, false),
      saved: { owned: ['lemur-jump'], downloads: [{ ...vanilla({}), slug: 'gone' }, { ...vanilla({}), slug: 'lemur-jump' }] },
    });
    running = rendered.running;
    expect(running.value().downloads.map((entry) => entry.slug)).toEqual(['gone', 'lemur-jump']);
    expect(screen.getByRole('button').textContent).toBe('Téléchargement 0 %');
  });

  it('draws nothing for a game the catalogue does not hold', async () => {
    const rendered = renderWithStore(<GameActionButton slug="gone" />, { answers: null });
    running = rendered.running;
    expect(rendered.container.innerHTML).toBe('');
  });
});
