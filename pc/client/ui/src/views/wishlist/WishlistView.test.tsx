import { cleanup, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { cardTitles } from '../../../tests/support/cards';
import { renderWithStore } from '../../../tests/support/render';
import type { TestStore } from '../../../tests/support/store';
import { WishlistView } from './WishlistView';

let running: TestStore;
afterEach(() => {
  cleanup();
  running?.stop();
});

const mount = (wishlist: string[]) => {
  running = renderWithStore(<WishlistView />, { answers: null, saved: { wishlist } }).running;
};

describe('the wishlist view', () => {
  it('shows the wished games the catalogue holds, in the wishlist order', () => {
    mount(['lemur-jump', 'gone', 'baobab']);
    expect(screen.getByText('Tu seras prévenu des promotions sur ces jeux')).toBeTruthy();
    expect(cardTitles()).toEqual(['Lemur Jump', 'Baobab']);
  });

  it('says when the list is empty, also when no wished game is left in the catalogue', () => {
    mount(['gone']);
    expect(cardTitles()).toEqual([]);
    expect(screen.getByText('Ta liste de souhaits est vide.')).toBeTruthy();
  });
});
