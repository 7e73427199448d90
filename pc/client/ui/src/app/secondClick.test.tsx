// The second click of a double click that lands on a control of a game's card, row or page does
// nothing: the first click may have changed the game, and with it the control under the pointer
// ("Désinstaller" gone, "Jouer" become "Installer" in its place). Each control is clicked as such a
// second click lands (`detail` 2), then as a first click (`detail` 1), which must act.
import { act, cleanup, fireEvent, within } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { catalogGame } from '../../tests/support/catalogGame';
import { settle, type Answers } from '../../tests/support/fakeShell';
import { renderWithStore } from '../../tests/support/render';
import { quietStart, testCatalog, testGames, type TestStore } from '../../tests/support/store';
import { testUser } from '../../tests/support/user';
import type { StoreState } from '../store/types';
import { GameActionButton } from '../ui/GameActionButton';
import { GameCard } from '../ui/GameCard';
import { DownloadsView } from '../views/downloads/DownloadsView';
import { GamePage } from '../views/game/GamePage';
import { LibraryView } from '../views/library/LibraryView';

let running: TestStore | undefined;
afterEach(() => {
  cleanup();
  running?.stop();
});

const played = { playtimeMin: 5, lastPlayed: null };
const paused = (slug: string) => ({ slug, doneMb: 0, paused: true, speed: 0 });
const signedIn = (balance: number): Answers => ({
  account_me: { result: testUser('Rova', balance) },
  account_library: { result: [] },
  account_wishlist_sync: { result: [] },
});
// The test games with their pictures; Baobab is free: its button gets it.
const catalog = () =>
  testCatalog(
    testGames.map((game) => ({
      ...game,
      cover_url: `/${game.slug}.webp`,
      icon_url: `/${game.slug}-icon.webp`,
      ...(game.slug === 'baobab' && { price_mga: 0 }),
    })),
  );

interface Case {
  ui: ReactNode;
  saved: Partial<StoreState>;
  answers?: Answers;
  control: () => HTMLElement;
}

const button = (name: string | RegExp, scope?: () => HTMLElement) => () =>
  within(scope?.() ?? document.body).getByRole('button', { name });
const firstRow = () => document.querySelector<HTMLElement>('[data-item]')!;

const cases: Record<string, Case> = {
  '"Jouer"': {
    ui: <GameActionButton slug="zebu-run" />,
    saved: { owned: ['zebu-run'], installed: { 'zebu-run': played } },
    control: button('Jouer'),
  },
  '"Installer"': { ui: <GameActionButton slug="zebu-run" />, saved: { owned: ['zebu-run'] }, control: button(/^Installer/) },
  '"Obtenir gratuitement"': { ui: <GameActionButton slug="baobab" />, saved: {}, control: button('Obtenir gratuitement') },
  '"Acheter" beyond the balance': {
    ui: <GameActionButton slug="zebu-run" />,
    saved: {},
    answers: signedIn(0),
    control: button(/^Acheter/),
  },
  'the download under way': {
    ui: <GameActionButton slug="zebu-run" />,
    saved: { owned: ['zebu-run'], downloads: [paused('zebu-run')] },
    control: button(/^En pause/),
  },
  '"Désinstaller" of a library card': {
    ui: <LibraryView />,
    saved: { owned: ['zebu-run'], installed: { 'zebu-run': played } },
    control: button('Désinstaller', firstRow),
  },
  '"Désinstaller" of the game page': {
    ui: <GamePage slug="zebu-run" />,
    saved: { owned: ['zebu-run'], installed: { 'zebu-run': played } },
    control: button('Désinstaller'),
  },
  'a library card\'s picture, which opens the game\'s page': {
    ui: <LibraryView />,
    saved: { owned: ['zebu-run'] },
    control: button('Zebu Run', firstRow),
  },
  'a game\'s card, which opens its page': {
    ui: <GameCard game={catalogGame({ slug: 'zebu-run', title: 'Zebu Run' })} />,
    saved: {},
    control: button(/Zebu Run/),
  },
  '"Annuler" of a download': {
    ui: <DownloadsView />,
    saved: { owned: ['zebu-run', 'baobab'], downloads: [paused('zebu-run'), paused('baobab')] },
    control: button('Annuler', firstRow),
  },
  '"Passer en premier" of a waiting download': {
    ui: <DownloadsView />,
    saved: { owned: ['zebu-run', 'baobab'], downloads: [paused('zebu-run'), paused('baobab')] },
    control: button('Passer en premier'),
  },
};

describe('a control of a game', () => {
  it.each(Object.entries(cases))('%s ignores a second click and acts on a first', async (_, { ui, saved, answers, control }) => {
    const onDisk = Object.keys(saved.installed ?? {}).map((slug) => ({ slug, version: '1' }));
    running = renderWithStore(ui, {
      catalog: catalog(),
      saved,
      answers: {
        ...quietStart,
        installed_games: { result: onDisk },
        ...answers,
        launch_game: { result: null },
        install_game: { result: null },
        uninstall_game: { result: null },
        cancel_game: { result: null },
      },
    }).running;
    await act(() => settle());
    const shell = running.shell!;
    const [value, sent] = [running.value(), shell.calls.length];

    fireEvent.click(control(), { detail: 2 });
    await act(() => settle());
    expect(running.value()).toBe(value);
    expect(shell.calls.length).toBe(sent);

    fireEvent.click(control(), { detail: 1 });
    await act(() => settle());
    expect(running.value()).not.toBe(value);
  });
});
