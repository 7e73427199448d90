import { act, cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { renderWithStore } from '../../tests/support/render';
import { testCatalog, type TestStore } from '../../tests/support/store';
import { refuseStorageWrites } from '../../tests/support/storage';
import { summary } from '../../tests/support/summary';
import { recentSearchesKey } from '../catalog/recentSearches';
import { HeaderSearch } from './HeaderSearch';

let running: TestStore | undefined;
afterEach(() => {
  cleanup();
  running?.stop();
});

// Seven karting games, most popular last, and one other.
const karts = Array.from({ length: 7 }, (_, index) =>
  summary({ slug: `kart-${index + 1}`, title: `Kart ${index + 1}`, studio: 'Tsara', genres: ['Course', 'Arcade'], popularity: index }),
);
const catalog = () => testCatalog([...karts, summary({ slug: 'dragon-valley', title: 'Dragon Valley', popularity: 3 })]);

function mount(recent?: string) {
  // The title bar's next control after the search.
  const next = <button type="button">Téléchargements</button>;
  const rendered = renderWithStore(
    <>
      <HeaderSearch />
      {next}
    </>,
    { catalog: catalog(), answers: null },
  );
  running = rendered.running;
  if (recent !== undefined) localStorage.setItem(recentSearchesKey, recent);
  return screen.getByRole('combobox') as HTMLInputElement;
}
const type = (box: HTMLInputElement, text: string) => {
  fireEvent.focus(box);
  fireEvent.change(box, { target: { value: text } });
};
const press = (box: HTMLInputElement, ...keys: string[]) => keys.forEach((key) => fireEvent.keyDown(box, { key }));
const options = () => screen.queryAllByRole('option').map((row) => row.textContent);
const highlighted = () => screen.queryAllByRole('option').findIndex((row) => row.getAttribute('aria-selected') === 'true');
const route = () => running!.value().route;
const stored = () => JSON.parse(localStorage.getItem(recentSearchesKey) ?? 'null');

describe('HeaderSearch results', () => {
  it('lists the best six, counts every match and keeps the arrows within the rows', () => {
    const box = mount();
    type(box, '  kart ');
    expect(options().map((row) => row?.slice(0, 6))).toEqual(['Kart 7', 'Kart 6', 'Kart 5', 'Kart 4', 'Kart 3', 'Kart 2']);
    expect(options()[0]).toBe('Kart 7Tsara · Course, Arcade15\u202f000 Ar');
    expect(screen.getByRole('button', { name: 'Voir les 7 résultats dans le catalogue' })).toBeTruthy();
    expect(box.getAttribute('aria-expanded')).toBe('true');

    press(box, 'ArrowUp');
    expect(highlighted()).toBe(-1);
    press(box, ...Array(8).fill('ArrowDown'));
    expect(highlighted()).toBe(5);
    press(box, 'ArrowUp', 'ArrowUp');
    expect(highlighted()).toBe(3);
    expect(fireEvent.keyDown(box, { key: 'ArrowDown' })).toBe(false);
  });

  it('picks the highlighted game: its route, the text saved, the box emptied and closed', () => {
    const box = mount();
    type(box, 'Kart');
    press(box, 'ArrowDown', 'ArrowDown', 'Enter');
    expect(route()).toEqual({ view: 'game', slug: 'kart-6' });
    expect(stored()).toEqual(['Kart']);
    expect(box.value).toBe('');
    expect(options()).toEqual([]);
  });

  it('submits the text without a highlight; the catalogue route sets the box, other routes leave it', () => {
    const box = mount();
    type(box, ' dragn ');
    press(box, 'Enter');
    expect(route()).toEqual({ view: 'catalog', query: 'dragn' });
    expect(stored()).toEqual(['dragn']);
    expect(box.value).toBe('dragn');
    expect(options()).toEqual([]);

    act(() => running!.value().go({ view: 'home' }));
    expect(box.value).toBe('dragn');
    act(() => running!.value().go({ view: 'catalog' }));
    expect(box.value).toBe('');
    act(() => running!.value().go({ view: 'catalog', query: 'Kart' }));
    expect(box.value).toBe('Kart');
  });

  it('says when nothing matches, and highlights rows under the mouse and picks them by click', () => {
    const box = mount();
    type(box, 'zz');
    expect(screen.getByText('Aucun jeu ne correspond à « zz ».')).toBeTruthy();
    type(box, 'valley');
    fireEvent.mouseEnter(screen.getByRole('option'));
    expect(highlighted()).toBe(0);
    fireEvent.click(screen.getByRole('option'));
    expect(route()).toEqual({ view: 'game', slug: 'dragon-valley' });
  });

  it('offers the whole catalogue in its order for a text of punctuation only', () => {
    const box = mount();
    type(box, '!!!');
    expect(options().map((row) => row?.slice(0, 6))).toEqual(['Kart 1', 'Kart 2', 'Kart 3', 'Kart 4', 'Kart 5', 'Kart 6']);
    fireEvent.click(screen.getByRole('button', { name: 'Voir les 8 résultats dans le catalogue' }));
    expect(route()).toEqual({ view: 'catalog', query: '!!!' });
  });

  it('clears the text without leaving the box, and closes on Escape', () => {
    const box = mount();
    type(box, 'kart');
    expect(screen.queryByText('Ctrl K')).toBeNull();
    const clear = screen.getByRole('button', { name: 'Effacer la recherche' });
    expect(fireEvent.mouseDown(clear)).toBe(false);
    fireEvent.click(clear);
    expect(box.value).toBe('');
    expect(screen.getByText('Ctrl K')).toBeTruthy();

    type(box, 'kart');
    press(box, 'ArrowDown', 'Escape');
    expect(options()).toEqual([]);
    expect(box.getAttribute('aria-expanded')).toBe('false');
  });
});

describe('HeaderSearch recent searches', () => {
  it('lists the stored texts, ignoring foreign entries, and submits a highlighted or clicked one', () => {
    const box = mount(JSON.stringify(['Kart', 7, 'valley', { a: 1 }]));
    fireEvent.focus(box);
    expect(options()).toEqual(['Kart', 'valley']);
    press(box, 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter');
    expect(route()).toEqual({ view: 'catalog', query: 'valley' });
    expect(stored()).toEqual(['valley', 'Kart']);

    fireEvent.change(box, { target: { value: '' } });
    fireEvent.focus(box);
    fireEvent.click(screen.getByRole('option', { name: 'Kart' }));
    expect(route()).toEqual({ view: 'catalog', query: 'Kart' });
  });

  it.each([
    ['not JSON', '{nope'],
    ['not an array', '{"0":"Kart"}'],
    ['nothing stored', undefined],
  ])('shows no panel for %s, and Enter in the empty box does nothing', (_, content) => {
    const box = mount(content);
    fireEvent.focus(box);
    expect(options()).toEqual([]);
    press(box, 'ArrowDown', 'Enter');
    expect(route()).toEqual({ view: 'home' });
  });

  it('searches and picks all the same when storage refuses to keep the text', () => {
    const box = mount(JSON.stringify(['Kart']));
    refuseStorageWrites();
    type(box, 'dragn');
    press(box, 'Enter');
    expect(route()).toEqual({ view: 'catalog', query: 'dragn' });
    type(box, 'valley');
    press(box, 'ArrowDown', 'Enter');
    expect(route()).toEqual({ view: 'game', slug: 'dragon-valley' });
    expect(stored()).toEqual(['Kart']);
  });

  it('forgets every recent search on "Effacer"', () => {
    const box = mount(JSON.stringify(['Kart']));
    fireEvent.focus(box);
    const forget = screen.getByRole('button', { name: 'Effacer' });
    fireEvent.click(forget);
    expect(localStorage.getItem(recentSearchesKey)).toBeNull();
    expect(options()).toEqual([]);
  });
});

describe('HeaderSearch and the keyboard focus', () => {
  const focus = (element: HTMLElement) => act(() => element.focus());
  const button = (name: string) => screen.getByRole('button', { name });

  it('keeps the recent panel while Tab walks from the box to "Effacer", and shuts it past the search', () => {
    const box = mount(JSON.stringify(['Kart']));
    focus(box);
    focus(button('Effacer'));
    expect(document.activeElement).toBe(button('Effacer'));
    expect(options()).toEqual(['Kart']);
    focus(button('Téléchargements'));
    expect(options()).toEqual([]);
    expect(box.getAttribute('aria-expanded')).toBe('false');
  });

  it.each([
    ['"Effacer" forgets the recent searches', JSON.stringify(['Kart']), '', 'Effacer'],
    ['"Effacer la recherche" empties the box', undefined, 'kart', 'Effacer la recherche'],
  ])('%s pressed from the keyboard and gives the focus back to the box', (_, recent, text, name) => {
    const box = mount(recent);
    focus(box);
    fireEvent.change(box, { target: { value: text } });
    focus(button(name));
    fireEvent.click(button(name), { detail: 0 });
    expect(document.activeElement).toBe(box);
    expect(box.value).toBe('');
    expect(options()).toEqual([]);
  });

  it.each([
    ['a recent search', JSON.stringify(['Kart', 'valley']), '', 'valley'],
    ['a result', undefined, 'kart', 'Kart 6Tsara · Course, Arcade15\u202f000 Ar'],
  ])('names the highlighted row, %s, as the active descendant of the box', (_, recent, text, second) => {
    const box = mount(recent);
    focus(box);
    fireEvent.change(box, { target: { value: text } });
    expect(box.hasAttribute('aria-activedescendant')).toBe(false);
    press(box, 'ArrowDown', 'ArrowDown');
    const active = document.getElementById(box.getAttribute('aria-activedescendant') ?? '');
    expect(active?.getAttribute('role')).toBe('option');
    expect(active?.getAttribute('aria-selected')).toBe('true');
    expect(active?.textContent).toBe(second);
    press(box, 'Escape');
    expect(box.hasAttribute('aria-activedescendant')).toBe(false);
  });
});

describe('Ctrl+K', () => {
  it.each([
    ['Ctrl+k', { key: 'k', ctrlKey: true }],
    ['Ctrl+K', { key: 'K', ctrlKey: true, shiftKey: true }],
    ['Meta+k', { key: 'k', metaKey: true }],
  ])('%s from anywhere takes the focus and selects the whole text', (_, keys) => {
    const box = mount();
    fireEvent.change(box, { target: { value: 'Kart' } });
    box.blur();
    expect(fireEvent.keyDown(document.body, keys)).toBe(false);
    expect(document.activeElement).toBe(box);
    expect([box.selectionStart, box.selectionEnd]).toEqual([0, 4]);
  });

  it('leaves k alone without the modifier', () => {
    const box = mount();
    expect(fireEvent.keyDown(document.body, { key: 'k' })).toBe(true);
    expect(document.activeElement).not.toBe(box);
  });
});
