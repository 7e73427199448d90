import { cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { catalogGame } from '../../tests/support/catalogGame';
import { renderWithStore } from '../../tests/support/render';
import type { TestStore } from '../../tests/support/store';
import type { CatalogGame } from '../catalog/catalogGame';
import type { StoreState } from '../store/types';
import { GameCard } from './GameCard';

let running: TestStore | undefined;
afterEach(() => {
  cleanup();
  running?.stop();
});

const sale = { slug: 'baobab', title: 'Baobab', studio: 'Tsara', priceMga: 25000, oldPriceMga: 35000, sizeMb: 1000, rating: 4.75, ratingCount: 12 };

function mount(fields: Partial<CatalogGame>, saved: Partial<StoreState> = {}) {
  const rendered = renderWithStore(<GameCard game={catalogGame({ ...sale, ...fields })} />, { saved, answers: null });
  running = rendered.running;
  const card = screen.getByRole('button');
  return {
    card,
    badges: [...card.querySelectorAll('.absolute.bottom-2 > span')].map((badge) => badge.textContent),
    bar: card.querySelector<HTMLElement>('[style]')?.style.width,
  };
}

describe('GameCard', () => {
  it.each<[string, Partial<StoreState>, string[], string | undefined, boolean]>([
    ['in store with a discount: the badge and the price tag', {}, ['-29%'], undefined, true],
    ['installed', { owned: ['baobab'], installed: { baobab: { playtimeMin: 0, lastPlayed: null } } }, ['Installé'], undefined, false],
    ['owned', { owned: ['baobab'] }, ['Dans ta bibliothèque'], undefined, false],
    ['downloading: the bar at the cut share instead of a badge', { owned: ['baobab'], downloads: [{ slug: 'baobab', doneMb: 426, paused: false, speed: 0 }] }, [''], '42%', false],
  ])('%s', (_, saved, badges, bar, priced) => {
    const shown = mount({}, saved);
    expect(shown.badges).toEqual(badges);
    expect(shown.bar).toBe(bar);
    expect(shown.card.textContent?.includes('35\u202f000 Ar25\u202f000 Ar')).toBe(priced);
  });

  it('shows no discount badge when the old price is not above the price', () => {
    expect(mount({ oldPriceMga: 20000 }).badges).toEqual([]);
  });

  it('writes the rating with a full stop, or "Nouveau" without ratings', () => {
    expect(mount({}).card.textContent).toContain('Tsara4.8');
    cleanup();
    expect(mount({ ratingCount: 0 }).card.textContent).toContain('TsaraNouveau');
  });

  it('shows the thumbnail, else the cover, loaded lazily', () => {
    const picture = () => screen.getByRole('button').querySelector('img')!;
    mount({ thumb: '/t.webp', cover: '/c.webp' });
    expect([picture().getAttribute('src'), picture().getAttribute('loading'), picture().getAttribute('decoding')]).toEqual(['/t.webp', 'lazy', 'async']);
    cleanup();
    mount({ thumb: undefined, cover: '/c.webp' });
    expect(picture().getAttribute('src')).toBe('/c.webp');
  });

  it('shows a title as text and goes to the game page', () => {
    const { card } = mount({ title: '<b>Baobab</b>' });
    expect(card.querySelector('b')).toBeNull();
    expect(card.textContent).toContain('<b>Baobab</b>');
    fireEvent.click(card);
    expect(running!.value().route).toEqual({ view: 'game', slug: 'baobab' });
  });
});
