import { act, cleanup, fireEvent, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { renderWithStore } from '../../../tests/support/render';
import type { TestStore } from '../../../tests/support/store';
import { summary } from '../../../tests/support/summary';
import { HeroCarousel, slideDurationMs } from './HeroCarousel';

let running: TestStore;
beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  cleanup();
  running?.stop();
  vi.useRealTimers();
});

// Without featured ranks the first five games are featured: Zebu Run, Baobab, Vanilla Farm, Lemur Jump.
const mount = () => {
  running = renderWithStore(<HeroCarousel />, { answers: null }).running;
};
const slideTitle = () => screen.getByRole('heading', { level: 2 }).textContent;
const wait = (ms: number) => act(() => vi.advanceTimersByTime(ms));
const thumb = (title: string) => screen.getByRole('button', { name: title });
const line = (title: string) => thumb(title).querySelector('span > span');

describe('the home carousel', () => {
  it('moves on every 8 s, from the last slide back to the first', () => {
    mount();
    expect(slideTitle()).toBe('Zebu Run');
    wait(slideDurationMs - 1);
    expect(slideTitle()).toBe('Zebu Run');
    wait(1);
    expect(slideTitle()).toBe('Baobab');
    for (const title of ['Vanilla Farm', 'Lemur Jump', 'Zebu Run']) {
      wait(slideDurationMs);
      expect(slideTitle()).toBe(title);
    }
  });

  it('waits while the pointer is over it and gives a full 8 s after it leaves', () => {
    mount();
    wait(3000);
    const area = screen.getByRole('heading', { level: 2 }).closest('section')!;
    fireEvent.mouseEnter(area);
    expect(line('Zebu Run')).toHaveProperty('style.animationPlayState', 'paused');
    wait(5000 + slideDurationMs);
    expect(slideTitle()).toBe('Zebu Run');
    fireEvent.mouseLeave(area);
    expect(line('Zebu Run')).toHaveProperty('style.animationPlayState', 'running');
    wait(slideDurationMs - 1);
    expect(slideTitle()).toBe('Zebu Run');
    wait(1);
    expect(slideTitle()).toBe('Baobab');
  });

  it('shows a chosen slide, fills the lines before it and starts the wait again', () => {
    mount();
    wait(5000);
    fireEvent.click(thumb('Vanilla Farm'));
    expect(slideTitle()).toBe('Vanilla Farm');
    expect(line('Zebu Run')?.className).toContain('bg-white/60');
    expect(line('Baobab')?.className).toContain('bg-white/60');
    expect(line('Vanilla Farm')?.className).toContain('hero-progress');
    expect(line('Lemur Jump')).toBeNull();
    wait(slideDurationMs - 1);
    expect(slideTitle()).toBe('Vanilla Farm');
  });

  it('draws only the current and the previous slide, the previous fading out', () => {
    mount();
    const pictures = () => [...document.querySelectorAll('section > img')].map((img) => img.className.includes('opacity-0'));
    expect(pictures()).toEqual([false]);
    wait(slideDurationMs);
    expect(pictures()).toEqual([false, true]);
  });

  it('goes back to the first slide when the featured list shrinks below the current one', () => {
    mount();
    fireEvent.click(thumb('Lemur Jump'));
    act(() => void running.catalog.apply([summary({ slug: 'a', title: 'A' }), summary({ slug: 'b', title: 'B' })], true));
    expect(slideTitle()).toBe('A');
    wait(slideDurationMs);
    expect(slideTitle()).toBe('B');
  });

  it('shows a rating only for a game with ratings, and opens the game from "Détails"', () => {
    mount();
    act(() => void running.catalog.apply([summary({ slug: 'a', title: 'A', rating: 4.25, rating_count: 3 }), summary({ slug: 'b', title: 'B' })], true));
    const text = () => screen.getByRole('heading', { level: 2 }).parentElement!;
    expect(within(text()).getByText('4.3')).toBeTruthy();
    wait(slideDurationMs);
    expect(within(text()).queryByText(/^\d\.\d$/)).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Détails' }));
    expect(running.value().route).toEqual({ view: 'game', slug: 'b' });
  });

  it('is not drawn without featured games', () => {
    mount();
    act(() => void running.catalog.apply([], true));
    expect(screen.queryByRole('heading')).toBeNull();
  });
});
