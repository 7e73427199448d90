import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { settle } from '../../../tests/support/fakeShell';
import { quietStart, startTestStore, type TestStore } from '../../../tests/support/store';
import { StoreProvider } from '../../store/StoreProvider';
import type { DownloadEntry } from '../../store/types';
import { DownloadBar } from './DownloadBar';

let running: TestStore;
afterEach(() => {
  cleanup();
  running?.stop();
});

// Saved native downloads come back paused; a progress event makes this one run.
const zebu: DownloadEntry = { slug: 'zebu-run', doneMb: 0, paused: true, speed: 0 };
const zebuProgress = { slug: 'zebu-run', phase: 'download', done: 630_000_000, total: 1_500_000_000, speed: 3_200_000 };
const vanilla: DownloadEntry = { slug: 'vanilla-farm', doneMb: 1200, paused: true, speed: 0 };
const lemur: DownloadEntry = { slug: 'lemur-jump', doneMb: 0, paused: false, speed: 0 };

async function mount(downloads: DownloadEntry[]) {
  running = startTestStore({ answers: { ...quietStart, pause_game: { result: null } }, saved: { downloads } });
  render(
    <StoreProvider store={running.store}>
      <DownloadBar />
    </StoreProvider>,
  );
  await act(settle);
  act(() => running.shell!.emit('game-progress', zebuProgress));
}
const line = () => screen.getByRole('contentinfo').querySelector('p')?.textContent;

describe('the download bar', () => {
  it('says that nothing downloads, also when the only entry has left the catalogue', async () => {
    await mount([{ ...zebu, slug: 'gone' }]);
    expect(line()).toBe('Aucun téléchargement en cours.');
    expect(screen.queryByRole('button')).toBeNull();
  });

  it.each([
    ['a running download', [zebu], '42 % · 630 Mo / 1,5 Go · 3,2 Mo/s · 5 min restantes', 'Pause'],
    ['a paused one', [vanilla], '40 % · 1,2 Go / 3 Go · Pause', 'Reprendre'],
    ['one at speed 0', [lemur], '0 % · 0 Mo / 100 Mo', 'Pause'],
  ])('shows %s with its figures and its pause button', async (_, downloads, text, toggle) => {
    await mount(downloads);
    expect(line()).toBe(text);
    expect(screen.getByRole('button', { name: toggle })).toBeTruthy();
  });

  it('counts the queue behind the current download, skipping games the catalogue lacks', async () => {
    await mount([zebu, { ...lemur, slug: 'gone' }, vanilla, lemur]);
    expect(screen.getByText('+2')).toBeTruthy();
  });

  it('opens the downloads view, pauses, and follows a prioritized entry', async () => {
    await mount([zebu, vanilla]);
    fireEvent.click(screen.getByRole('button', { name: /Zebu Run/ }));
    expect(running.value().route).toEqual({ view: 'downloads' });
    fireEvent.click(screen.getByRole('button', { name: 'Pause' }));
    expect(running.shell!.calls.filter((call) => call.cmd === 'pause_game').map((call) => call.args)).toEqual([{ slug: 'zebu-run' }]);
    expect(line()).toBe('42 % · 630 Mo / 1,5 Go · Pause');
    act(() => running.value().prioritize('vanilla-farm'));
    expect(screen.getByRole('button', { name: /Vanilla Farm/ }).textContent).toBe('Vanilla Farm+1');
  });
});
