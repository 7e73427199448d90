import { cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { renderWithStore } from '../../tests/support/render';
import type { TestStore } from '../../tests/support/store';
import type { StoreState } from '../store/types';
import { WishButton } from './WishButton';

let running: TestStore | undefined;
afterEach(() => {
  cleanup();
  running?.stop();
});

const mount = (saved: Partial<StoreState>) => {
  running = renderWithStore(<WishButton slug="baobab" />, { saved, answers: null }).running;
  return running;
};
const toasts = () => running!.value().toasts.map((toast) => toast.text);

describe('WishButton', () => {
  it('adds and removes the game, with a toast each time, while nobody is signed in', () => {
    mount({});
    const button = screen.getByRole('button', { name: 'Ajouter à ma liste' });
    expect(button.getAttribute('aria-pressed')).toBe('false');

    fireEvent.click(button);
    expect(running!.value().wishlist).toEqual(['baobab']);
    expect(toasts()).toEqual(['Ajouté à ta liste de souhaits.']);
    const wished = screen.getByRole('button', { name: 'Retirer de ma liste' });
    expect(wished.title).toBe('Retirer de ma liste');
    expect(wished.className).toContain('text-accent');

    fireEvent.click(wished);
    expect(running!.value().wishlist).toEqual([]);
    expect(toasts()).toEqual(['Ajouté à ta liste de souhaits.', 'Retiré de ta liste de souhaits.']);
  });

  it('draws nothing for an owned game, even one left on the wishlist', () => {
    mount({ owned: ['baobab'], wishlist: ['baobab'] });
    expect(screen.queryByRole('button')).toBeNull();
  });
});
