import { act, cleanup, fireEvent, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { cardTitles } from '../../../tests/support/cards';
import { settle, type Answers } from '../../../tests/support/fakeShell';
import { renderWithStore } from '../../../tests/support/render';
import { quietStart, testCatalog, type TestStore } from '../../../tests/support/store';
import { summary } from '../../../tests/support/summary';
import type { GameSummary } from '../../catalog/gameSummary';
import type { StoreState } from '../../store/types';
import { GamePage } from './GamePage';

let running: TestStore;
afterEach(() => {
  cleanup();
  running?.stop();
});

const download = { url: 'https://cdn.example/a.zip', size: 1_000_000, sha256: 'ab', installed_size: 2_000_000, launch: 'a.exe', mirrors: [] };
const rated = summary({
  slug: 'zebu-run',
  title: 'Zebu Run',
  genres: ['Course'],
  rating: 4.25,
  rating_count: 12,
  cover_url: '/placeholders/zebu-cover.webp',
  screenshots: ['/placeholders/zebu-1.webp', '/placeholders/zebu-2.webp'],
  download,
});
const others = ['Gestion', 'Course', 'Course', 'Aventure', 'Course', 'Gestion', 'Course', 'Course', 'Course'].map((genre, index) =>
  summary({ slug: `other-${index}`, title: `Autre ${index}`, genres: [genre] }),
);

async function mount(slug: string, games: GameSummary[] = [rated, ...others], saved: Partial<StoreState> = {}, answers: Answers = {}) {
  const onDisk = Object.keys(saved.installed ?? {}).map((installed) => ({ slug: installed, version: '1' }));
  running = renderWithStore(<GamePage slug={slug} />, {
    catalog: testCatalog(games),
    saved,
    answers: { ...quietStart, installed_games: { result: onDisk }, ...answers },
  }).running;
  await act(settle);
}
const similar = () => cardTitles(screen.getByRole('heading', { name: 'Tu aimeras aussi' }).parentElement!);
const gallery = () => screen.getByRole('img', { name: 'Zebu Run' }).getAttribute('src');

describe('the game page', () => {
  it('says that a game the catalogue lacks is no longer available', async () => {
    await mount('gone');
    expect(screen.getByText("Ce jeu n'est plus disponible.")).toBeTruthy();
    expect(screen.queryByRole('heading')).toBeNull();
  });

  it('shows the similar games: shared genre first, at most six, never the game itself', async () => {
    await mount('zebu-run');
    expect(similar()).toEqual(['Autre 1', 'Autre 2', 'Autre 4', 'Autre 6', 'Autre 7', 'Autre 8']);
  });

  it('fills up with other games in catalogue order in a small catalogue', async () => {
    await mount('zebu-run', [others[0]!, rated, others[1]!, others[3]!]);
    expect(similar()).toEqual(['Autre 1', 'Autre 0', 'Autre 3']);
  });

  it('shows the hero rating and the reviews only for a game with ratings', async () => {
    await mount('zebu-run');
    expect(screen.getByText('4.3')).toBeTruthy();
    expect(screen.getByText('12 avis')).toBeTruthy();
    const reviews = screen.getByRole('heading', { name: 'Avis des joueurs' }).parentElement!;
    expect(within(reviews).getAllByRole('listitem').map((card) => card.querySelector('.text-xs')?.textContent)).toEqual([
      '· Antananarivo',
      '· Toamasina',
      '· Fianarantsoa',
    ]);
    cleanup();
    running.stop();
    await mount('other-0');
    expect(screen.queryByText(/avis$/)).toBeNull();
    expect(screen.queryByRole('heading', { name: 'Avis des joueurs' })).toBeNull();
  });

  it('shows the screenshots of a downloadable game and keeps the chosen one across store changes', async () => {
    await mount('zebu-run', [rated, ...others], {}, { account_acquire: { result: null } });
    expect(screen.getAllByRole('button', { name: /^Zebu Run · / })).toHaveLength(2);
    fireEvent.click(screen.getByRole('button', { name: 'Zebu Run · 2' }));
    expect(gallery()).toContain('zebu-2');
    act(() => running.value().toggleWish('zebu-run'));
    act(() => void running.catalog.apply([rated, ...others.slice(0, 2)], true));
    expect(gallery()).toContain('zebu-2');
  });

  it('shows the cover alone for a game without screenshots or download', async () => {
    await mount('other-0');
    expect(screen.getByRole('img', { name: 'Autre 0' })).toBeTruthy();
    expect(screen.queryAllByRole('button', { name: /^Autre 0 · / })).toEqual([]);
  });

  it('shows the price only in the store, and the uninstall button only once installed', async () => {
    await mount('other-0', undefined, { owned: ['other-0'], installed: { 'other-0': { playtimeMin: 0, lastPlayed: null } } });
    expect(screen.queryByText('15\u202f000 Ar')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Désinstaller' }));
    await act(settle);
    expect(screen.queryByRole('button', { name: 'Désinstaller' })).toBeNull();
    expect(running.value().toasts.map((toast) => toast.text)).toEqual(['Autre 0 a été désinstallé.']);
  });

  it('keeps a game installed when its uninstall fails, and says why', async () => {
    const installed = { 'zebu-run': { playtimeMin: 5, lastPlayed: null } };
    await mount('zebu-run', undefined, { owned: ['zebu-run'], installed }, { uninstall_game: { error: 'game_running' } });
    fireEvent.click(screen.getByRole('button', { name: 'Désinstaller' }));
    await act(settle);
    expect(screen.getByRole('button', { name: 'Désinstaller' })).toBeTruthy();
    expect(running.value().toasts.map((toast) => toast.text)).toEqual(['Le jeu est encore ouvert. Ferme-le, puis réessaie.']);
  });

  it('lists the information box and both requirement cards', async () => {
    await mount('other-0');
    const info = screen.getByRole('heading', { name: 'Informations' }).parentElement!;
    expect([...info.querySelectorAll('dt')].map((term) => term.textContent)).toEqual(['Studio', 'Sortie', 'Version', 'Mise à jour', 'Taille']);
    expect(screen.getByRole('heading', { name: 'Recommandée' }).parentElement!.textContent).toContain('Windows 11 64 bits');
  });
});
