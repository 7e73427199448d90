import { act, cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cardTitles } from '../../../tests/support/cards';
import { renderWithStore } from '../../../tests/support/render';
import { testCatalog, type TestStore } from '../../../tests/support/store';
import { summary } from '../../../tests/support/summary';
import { useStore } from '../../store/StoreProvider';
import { GameRow } from './GameRow';
import { HomeView } from './HomeView';

let running: TestStore;
afterEach(() => {
  cleanup();
  running?.stop();
});

const rowNamed = (title: string) => screen.getByRole('heading', { name: title }).closest('section')!;

describe('the home view', () => {
  it('shows the four rows by their rules, "Tout voir" leading to the whole catalogue', () => {
    const games = [
      summary({ slug: 'a', title: 'A', price_mga: 0, version: '9.0' }),
      summary({ slug: 'b', title: 'B', old_price_mga: 20000, made_in_mg: true, version: '10.0' }),
      summary({ slug: 'c', title: 'C', made_in_mg: true, version: '1.2' }),
    ];
    running = renderWithStore(<HomeView />, { answers: null, catalog: testCatalog(games) }).running;
    const rows = [['Nouveautés', ['C', 'B', 'A']], ['Promos et gratuits', ['A', 'B']], ['Fait à Madagascar', ['B', 'C']], ['Mis à jour récemment', ['A', 'B', 'C']]] as const;
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Accueil');
    for (const [title, titles] of rows) expect(cardTitles(rowNamed(title))).toEqual(titles);
    expect(within(rowNamed('Mis à jour récemment')).queryByRole('button', { name: 'Tout voir' })).toBeNull();
    fireEvent.click(within(rowNamed('Promos et gratuits')).getByRole('button', { name: 'Tout voir' }));
    expect(running.value().route).toEqual({ view: 'catalog' });
  });

  it('still heads a row whose rule selects nothing, on page 1 of 1', () => {
    running = renderWithStore(<HomeView />, { answers: null, catalog: testCatalog([summary({ slug: 'a', title: 'A', price_mga: 500 })]) }).running;
    expect(within(rowNamed('Fait à Madagascar')).getByText('1 sur 1')).toBeTruthy();
  });
});

function RowOfAll() {
  return <GameRow title="Nouveautés" items={[...useStore().catalog.games]} />;
}

/** A row of all games on a track 1000 px wide whose cards take 1160 px: two pages. */
function mountRowOfTwoPages() {
  running = renderWithStore(<RowOfAll />, { answers: null }).running;
  const track = screen.getByRole('heading').closest('section')!.lastElementChild as HTMLElement;
  let scrollLeft = 0;
  Object.defineProperties(track, {
    clientWidth: { get: () => 1000 },
    scrollWidth: { get: () => 1160 },
    scrollLeft: { get: () => scrollLeft },
  });
  track.scrollBy = vi.fn();
  fireEvent.scroll(track);
  const scrollTo = (left: number) => {
    scrollLeft = left;
    fireEvent.scroll(track);
  };
  return { track, scrollTo };
}

describe('a row of games', () => {
  it('counts pages from the track, turns them by one visible width, and disables the ends', () => {
    const { track, scrollTo } = mountRowOfTwoPages();
    expect(screen.getByText('1 sur 2')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Précédent' })).toHaveProperty('disabled', true);
    fireEvent.click(screen.getByRole('button', { name: 'Suivant' }));
    expect(track.scrollBy).toHaveBeenCalledWith({ left: 1000, behavior: 'smooth' });
    scrollTo(160);
    expect(screen.getByText('2 sur 2')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Suivant' })).toHaveProperty('disabled', true);
    fireEvent.click(screen.getByRole('button', { name: 'Précédent' }));
    expect(track.scrollBy).toHaveBeenLastCalledWith({ left: -1000, behavior: 'smooth' });
  });

  it('hands the focus from "Suivant" to "Précédent" when it reaches the last page', async () => {
    const { scrollTo } = mountRowOfTwoPages();
    const next = screen.getByRole('button', { name: 'Suivant' });
    act(() => next.focus());
    fireEvent.click(next);
    scrollTo(160);
    expect(next).toHaveProperty('disabled', true);
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Précédent' })));
  });

  it('has one page while its track has no width', () => {
    running = renderWithStore(<RowOfAll />, { answers: null }).running;
    act(() => void 0);
    expect(screen.getByText('1 sur 1')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Suivant' })).toHaveProperty('disabled', true);
    expect(screen.queryByRole('button', { name: 'Tout voir' })).toBeNull();
  });
});
