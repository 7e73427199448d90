import { act, cleanup, fireEvent, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { settle, type Answers } from '../../../tests/support/fakeShell';
import { renderWithStore } from '../../../tests/support/render';
import { quietStart, type TestStore } from '../../../tests/support/store';
import type { StoreState } from '../../store/types';
import { LibraryView } from './LibraryView';

let running: TestStore;
afterEach(() => {
  cleanup();
  running?.stop();
});

const played = (playtimeMin: number, lastPlayed: string | null = "Aujourd'hui") => ({ playtimeMin, lastPlayed });

/** Zebu Run and Baobab are on disk; Vanilla Farm was launched earlier but played less. */
const library: Partial<StoreState> = {
  owned: ['vanilla-farm', 'gone', 'zebu-run', 'baobab', 'lemur-jump'],
  installed: { 'zebu-run': played(150, 'Hier'), baobab: played(12, null), 'vanilla-farm': played(90) },
};

async function mount(saved: Partial<StoreState> = library, answers: Answers = {}) {
  const onDisk = Object.keys(saved.installed ?? {}).map((slug) => ({ slug, version: '1' }));
  running = renderWithStore(<LibraryView />, {
    saved,
    answers: { ...quietStart, installed_games: { result: onDisk }, ...answers },
  }).running;
  await act(settle);
}
const subtitle = () => screen.getByRole('heading', { level: 1 }).nextElementSibling?.textContent;
const cards = () => screen.queryAllByRole('listitem').map((card) => card.querySelector('p')?.textContent);
const filter = (name: string) => fireEvent.click(screen.getByRole('button', { name }));
const continueCard = () => screen.queryByRole('region', { name: 'Reprendre' });

describe('the library view', () => {
  it('counts the owned games the catalogue holds and every installed entry', async () => {
    await mount();
    expect(subtitle()).toBe('4 jeux · 3 installés');
    expect(cards()).toEqual(['Vanilla Farm', 'Zebu Run', 'Baobab', 'Lemur Jump']);
  });

  it('reads "1 jeux · 1 installés" for one installed game', async () => {
    await mount({ owned: ['baobab'], installed: { baobab: played(0, null) } });
    expect(subtitle()).toBe('1 jeux · 1 installés');
  });

  it('shows play time and size for installed games, "Jamais lancé" for the others', async () => {
    await mount();
    const lines = screen.getAllByRole('listitem').map((card) => card.querySelectorAll('p')[1]?.textContent);
    expect(lines).toEqual(['2 h de jeu · 3 Go', '3 h de jeu · 2,4 Go', '12 min de jeu · 1 Go', 'Jamais lancé']);
  });

  it('offers the most-played launched game to resume, under "Tous" only', async () => {
    await mount();
    const card = within(continueCard()!);
    expect(card.getByRole('heading').textContent).toBe('Zebu Run');
    expect(card.getByText('Dernière partie : Hier · 3 h de jeu')).toBeTruthy();
    expect(card.getByRole('button').textContent).toBe('Jouer');
    filter('Installés');
    expect(continueCard()).toBeNull();
    expect(cards()).toEqual(['Vanilla Farm', 'Zebu Run', 'Baobab']);
    filter('Non installés');
    expect(continueCard()).toBeNull();
    expect(cards()).toEqual(['Lemur Jump']);
    filter('Tous');
    expect(continueCard()).not.toBeNull();
  });

  it('has no resume card when no game was launched, and says when a filter empties the list', async () => {
    await mount({ owned: ['lemur-jump'] });
    expect(continueCard()).toBeNull();
    filter('Installés');
    expect(screen.getByText(/^Ta bibliothèque est vide\./)).toBeTruthy();
  });

  it('uninstalls an installed game at once from its card, and opens a game from its cover', async () => {
    await mount(library, { uninstall_game: { result: null } });
    const baobab = screen.getAllByRole('listitem')[2]!;
    fireEvent.click(within(baobab).getByRole('button', { name: 'Désinstaller' }));
    await act(settle);
    expect(running.shell!.calls.filter((call) => call.cmd === 'uninstall_game').map((call) => call.args)).toEqual([{ slug: 'baobab' }]);
    expect(subtitle()).toBe('4 jeux · 2 installés');
    expect(within(screen.getAllByRole('listitem')[3]!).queryByRole('button', { name: 'Désinstaller' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Lemur Jump' }));
    expect(running.value().route).toEqual({ view: 'game', slug: 'lemur-jump' });
  });
});
