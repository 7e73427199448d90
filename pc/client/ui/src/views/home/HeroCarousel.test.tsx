import { act, cleanup, fireEvent, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { renderWithStore } from '../../../tests/support/render';
import type { TestStore } from '../../../tests/support/store';
import { summary } from '../../../tests/support/summary';
import { HeroCarousel, slideDurationMs } from './HeroCarousel';

let running: TestStore;
beforeEach(() => {
  vi.useFakeTimers();
  // A line 160 px wide grows by a step of 100 ms.
  vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(160);
});
afterEach(() => {
  cleanup();
  running?.stop();
  vi.useRealTimers();
  vi.restoreAllMocks();
  Reflect.deleteProperty(document, 'visibilityState');
});

// Without featured ranks the first five games are featured: Zebu Run, Baobab, Vanilla Farm, Lemur Jump.
const mount = () => {
  running = renderWithStore(<HeroCarousel />, { answers: null }).running;
};
const slideTitle = () => screen.getByRole('heading', { level: 2 }).textContent;
const wait = (ms: number) => act(() => vi.advanceTimersByTime(ms));
const thumb = (title: string) => screen.getByRole('button', { name: title });
const line = (title: string) => thumb(title).querySelector<HTMLElement>('span > span');
/** How much of the current slide's line is drawn, from 0 to 1. */
const grown = (title: string) => Number(/scaleX\(([\d.]+)\)/.exec(line(title)!.style.transform)?.[1] ?? 0);
const setPageHidden = (hidden: boolean) => {
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
  act(() => void document.dispatchEvent(new Event('visibilitychange')));
};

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

  it('grows the line linearly over 8 s and starts it empty on each slide', () => {
    mount();
    expect(grown('Zebu Run')).toBe(0);
    wait(2000);
    expect(grown('Zebu Run')).toBe(0.25);
    wait(4000);
    expect(grown('Zebu Run')).toBe(0.75);
    wait(slideDurationMs - 6000);
    expect(slideTitle()).toBe('Baobab');
    expect(grown('Baobab')).toBe(0);
    wait(4000);
    expect(grown('Baobab')).toBe(0.5);
  });

  it('waits while the pointer is over it and gives a full 8 s after it leaves, the line resuming where it stopped', () => {
    mount();
    wait(3000);
    const area = screen.getByRole('heading', { level: 2 }).closest('section')!;
    fireEvent.mouseEnter(area);
    wait(5000 + slideDurationMs);
    expect(slideTitle()).toBe('Zebu Run');
    expect(grown('Zebu Run')).toBe(0.375);
    fireEvent.mouseLeave(area);
    wait(5000);
    expect(grown('Zebu Run')).toBe(1);
    wait(slideDurationMs - 5000 - 1);
    expect(slideTitle()).toBe('Zebu Run');
    wait(1);
    expect(slideTitle()).toBe('Baobab');
  });

  it('waits while the keyboard\'s focus is inside it, keeping the focused button, and a full 8 s after the focus leaves', () => {
    mount();
    const outside = document.body.appendChild(document.createElement('button'));
    try {
      wait(3000);
      const details = screen.getByRole('button', { name: 'Détails' });
      act(() => details.focus());
      wait(slideDurationMs);
      act(() => thumb('Lemur Jump').focus());
      act(() => details.focus());
      wait(slideDurationMs);
      expect(slideTitle()).toBe('Zebu Run');
      expect(details.isConnected && document.activeElement === details).toBe(true);
      act(() => outside.focus());
      wait(slideDurationMs - 1);
      expect(slideTitle()).toBe('Zebu Run');
      wait(1);
      expect(slideTitle()).toBe('Baobab');
    } finally {
      outside.remove();
    }
  });

  it('runs no timer while the page is hidden, and waits a full 8 s once shown again', () => {
    mount();
    wait(3000);
    setPageHidden(true);
    expect(vi.getTimerCount()).toBe(0);
    wait(60_000);
    expect(slideTitle()).toBe('Zebu Run');
    expect(grown('Zebu Run')).toBe(0.375);
    setPageHidden(false);
    wait(slideDurationMs - 1);
    expect(slideTitle()).toBe('Zebu Run');
    expect(grown('Zebu Run')).toBe(1);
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
    expect(line('Vanilla Farm')?.dataset.testid).toBe('slide-progress');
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
