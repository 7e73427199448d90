import { act, cleanup, fireEvent, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { settle, type Answers } from '../../../tests/support/fakeShell';
import { renderWithStore } from '../../../tests/support/render';
import { quietStart, type TestStore } from '../../../tests/support/store';
import type { DownloadEntry } from '../../store/types';
import { DownloadsView } from './DownloadsView';

let running: TestStore;
afterEach(() => {
  cleanup();
  running?.stop();
});

// Saved native downloads come back paused.
const zebu: DownloadEntry = { slug: 'zebu-run', doneMb: 0, paused: true, speed: 0 };
const baobab: DownloadEntry = { slug: 'baobab', doneMb: 0, paused: true, speed: 0 };
const vanilla: DownloadEntry = { slug: 'vanilla-farm', doneMb: 1200, paused: false, speed: 0 };
const lemur: DownloadEntry = { slug: 'lemur-jump', doneMb: 25, paused: true, speed: 0 };

async function mount(downloads: DownloadEntry[], answers: Answers = {}) {
  running = renderWithStore(<DownloadsView />, { saved: { downloads }, answers: { ...quietStart, ...answers } }).running;
  await act(settle);
}
const emit = (progress: Record<string, unknown>) => act(() => running.shell!.emit('game-progress', progress));
const panel = () => within(screen.getByRole('region', { name: 'En cours' }));
const panelFigures = () => [...panel().getByText(/ % · /).parentElement!.children].map((node) => node.textContent);
const queueTitles = () => screen.queryAllByRole('listitem').map((row) => row.querySelector('p')?.textContent);
const commands = () => running.shell!.calls.map((call) => call.cmd).filter((cmd) => !['installed_games', 'account_me', 'plugin:event|listen'].includes(cmd));

describe('the downloads view', () => {
  it('shows the fixed disk line and the empty box when nothing downloads the catalogue holds', async () => {
    await mount([{ ...zebu, slug: 'gone' }]);
    expect(screen.getByText('Disque C: · 294 Go libres sur 476 Go')).toBeTruthy();
    expect(screen.getByText('Aucun téléchargement en cours.')).toBeTruthy();
    expect(screen.queryByRole('region')).toBeNull();
    expect(screen.queryByText("File d'attente")).toBeNull();
  });

  it.each([
    ['a running download', { phase: 'download', done: 630e6, total: 1500e6, speed: 3.26e6 }, ['42 % · 630 Mo / 1,5 Go', '3,3 Mo/s · 5 min restantes']],
    ['one at speed 0', { phase: 'download', done: 630e6, total: 1500e6, speed: 0 }, ['42 % · 630 Mo / 1,5 Go', '0 Mo/s · …']],
    ['the check step', { phase: 'verify', done: 0, total: 0 }, ['100 % · 1,5 Go / 1,5 Go', '0 Mo/s · …']],
    ['a paused one', { phase: 'paused', done: 630e6, total: 0 }, ['42 % · 630 Mo / 1,5 Go', 'Pause']],
  ])('shows the figures of %s', async (_, progress, figures) => {
    await mount([zebu]);
    emit({ slug: 'zebu-run', phase: 'download', done: 0, total: 1500e6, speed: 0 });
    emit({ slug: 'zebu-run', ...progress });
    expect(panelFigures()).toEqual(figures);
  });

  it('pauses, resumes and cancels the current native download through the store', async () => {
    await mount([zebu], { pause_game: { result: null }, install_game: { result: null }, cancel_game: { result: null } });
    fireEvent.click(panel().getByRole('button', { name: 'Reprendre' }));
    fireEvent.click(panel().getByRole('button', { name: 'Pause' }));
    fireEvent.click(panel().getByRole('button', { name: 'Annuler' }));
    await act(settle);
    expect(commands()).toEqual(['install_game', 'pause_game', 'cancel_game']);
    expect(running.value().downloads).toEqual([]);
    expect(screen.getByText('Aucun téléchargement en cours.')).toBeTruthy();
  });

  it('keeps an entry whose cancellation fails and shows why', async () => {
    await mount([zebu], { cancel_game: { error: 'game_running' } });
    fireEvent.click(panel().getByRole('button', { name: 'Annuler' }));
    await act(settle);
    expect(panel().getByText('Zebu Run')).toBeTruthy();
    expect(running.value().toasts.map((toast) => toast.text)).toEqual(['Le jeu est encore ouvert. Ferme-le, puis réessaie.']);
  });

  it('lists the queue with amounts only, puts an entry first without a command, and cancels one', async () => {
    await mount([zebu, { ...lemur, slug: 'gone' }, vanilla, lemur, baobab], { cancel_game: { result: null } });
    expect(queueTitles()).toEqual(['Vanilla Farm', 'Lemur Jump', 'Baobab']);
    expect(screen.getAllByRole('listitem')[0]!.textContent).toBe('Vanilla Farm1,2 Go / 3 GoPasser en premier');
    const before = commands().length;
    fireEvent.click(within(screen.getAllByRole('listitem')[1]!).getByRole('button', { name: 'Passer en premier' }));
    expect(commands()).toHaveLength(before);
    expect(panel().getByText('Lemur Jump')).toBeTruthy();
    expect(queueTitles()).toEqual(['Zebu Run', 'Vanilla Farm', 'Baobab']);
    fireEvent.click(within(screen.getAllByRole('listitem')[2]!).getByRole('button', { name: 'Annuler' }));
    await act(settle);
    expect(commands()).toEqual(['cancel_game']);
    expect(queueTitles()).toEqual(['Zebu Run', 'Vanilla Farm']);
  });

  it('opens the current game from its title', async () => {
    await mount([vanilla]);
    fireEvent.click(panel().getByRole('button', { name: 'Vanilla Farm' }));
    expect(running.value().route).toEqual({ view: 'game', slug: 'vanilla-farm' });
  });
});
