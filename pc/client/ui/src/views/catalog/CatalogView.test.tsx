import { act, cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { cardTitles } from '../../../tests/support/cards';
import { renderWithStore } from '../../../tests/support/render';
import { testCatalog, type TestStore } from '../../../tests/support/store';
import { summary } from '../../../tests/support/summary';
import { CatalogView } from './CatalogView';

let running: TestStore;
afterEach(() => {
  cleanup();
  running?.stop();
});

// Popularity and rating orders differ; two games tie on rating to show the sort is stable.
const games = [
  summary({ slug: 'zebu-run', title: 'Zebu Run', genres: ['Course'], popularity: 5, rating: 4, price_mga: 15000 }),
  summary({ slug: 'zebu-farm', title: 'Zebu Farm', genres: ['Gestion'], popularity: 9, rating: 3, price_mga: 0 }),
  summary({ slug: 'baobab', title: 'Baobab', genres: ['Course', 'Gestion'], popularity: 7, rating: 4, price_mga: 30000 }),
];

function mount(query?: string) {
  running = renderWithStore(<CatalogView />, { answers: null, catalog: testCatalog(games) }).running;
  act(() => running.value().go({ view: 'catalog', ...(query !== undefined && { query }) }));
}
const subtitle = () => screen.getByRole('heading', { level: 1 }).nextElementSibling?.textContent;
// The sort list, found by its accessible name.
const sortBy = (label: string) =>
  fireEvent.change(screen.getByRole('combobox', { name: 'Trier par' }), { target: { value: screen.getByRole<HTMLOptionElement>('option', { name: label }).value } });

describe('the catalogue view', () => {
  it('lists the catalogue by popularity, then by each sort, keeping ties in catalogue order', () => {
    mount();
    expect(subtitle()).toBe('3 jeux PC, prix en ariary');
    expect(screen.getAllByRole('option').map((option) => option.textContent)).toEqual(['Populaires', 'Mieux notés', 'Prix croissant', 'Prix décroissant']);
    expect(cardTitles()).toEqual(['Zebu Farm', 'Baobab', 'Zebu Run']);
    sortBy('Mieux notés');
    expect(cardTitles()).toEqual(['Zebu Run', 'Baobab', 'Zebu Farm']);
    sortBy('Prix croissant');
    expect(cardTitles()).toEqual(['Zebu Farm', 'Zebu Run', 'Baobab']);
    sortBy('Prix décroissant');
    expect(cardTitles()).toEqual(['Baobab', 'Zebu Run', 'Zebu Farm']);
  });

  it('keeps the search order under "Populaires" with a query, and restores it after another sort', () => {
    mount('  zebu ');
    const searched = cardTitles();
    expect(screen.getByText('Résultats pour « zebu »')).toBeTruthy();
    sortBy('Mieux notés');
    sortBy('Populaires');
    expect(cardTitles()).toEqual(searched);
    expect(subtitle()).toBe('2 jeux PC, prix en ariary');
  });

  it('narrows to a genre, keeps it across a new search, and clears it with its chip or "Tous"', () => {
    mount();
    expect(screen.getAllByRole('button', { pressed: false }).map((chip) => chip.textContent)).toEqual(['Course', 'Gestion']);
    fireEvent.click(screen.getByRole('button', { name: 'Gestion' }));
    expect(cardTitles()).toEqual(['Zebu Farm', 'Baobab']);
    act(() => running.value().go({ view: 'catalog', query: 'zebu' }));
    expect(screen.getByRole('button', { name: 'Gestion', pressed: true })).toBeTruthy();
    expect(cardTitles()).toEqual(['Zebu Farm']);
    expect(subtitle()).toBe('1 jeux PC, prix en ariary');
    fireEvent.click(screen.getByRole('button', { name: 'Gestion' }));
    expect(screen.getByRole('button', { name: 'Tous', pressed: true })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Course' }));
    fireEvent.click(screen.getByRole('button', { name: 'Tous' }));
    expect(cardTitles()).toHaveLength(2);
  });

  it('clears the query from its chip and says when nothing matches', () => {
    mount('introuvable');
    expect(cardTitles()).toEqual([]);
    expect(screen.getByText('Aucun jeu ne correspond à ta recherche.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Effacer la recherche' }));
    expect(running.value().route).toEqual({ view: 'catalog' });
    expect(cardTitles()).toHaveLength(3);
  });

  it('shows a new catalogue at once', () => {
    mount();
    act(() => void running.catalog.apply([summary({ slug: 'vanilla', title: 'Vanilla' })], true));
    expect(cardTitles()).toEqual(['Vanilla']);
  });
});
