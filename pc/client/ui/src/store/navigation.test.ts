import { afterEach, describe, expect, it, vi } from 'vitest';
import { startTestStore, type TestStore } from '../../tests/support/store';
import { withViewTransition } from './navigation';

let running: TestStore;
afterEach(() => {
  running?.stop();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('go and back', () => {
  it('allows exactly 21 steps back after 25 navigations, most recent first', () => {
    running = startTestStore({ answers: null });
    for (let step = 1; step <= 25; step++) running.value().go({ view: 'game', slug: `jeu-${step}` });
    const seen: (string | undefined)[] = [];
    while (running.value().canGoBack) {
      running.value().back();
      seen.push(running.value().route.slug);
    }
    expect(seen).toEqual(Array.from({ length: 21 }, (_, index) => `jeu-${24 - index}`));
    running.value().back();
    expect(running.value().route.slug).toBe('jeu-4');
  });

  it('pushes the route shown when going to it again; scrolls to the top on go only', () => {
    running = startTestStore({ answers: null });
    const main = document.createElement('main');
    running.value().scrollRef.current = main;
    main.scrollTop = 300;
    running.value().go({ view: 'home' });
    expect(main.scrollTop).toBe(0);
    expect(running.value().canGoBack).toBe(true);
    main.scrollTop = 200;
    running.value().back();
    expect(running.value().route).toEqual({ view: 'home' });
    expect(main.scrollTop).toBe(200);
    expect(running.value().canGoBack).toBe(false);
  });
});

describe('withViewTransition', () => {
  const reducedMotion = (matches: boolean) =>
    vi.stubGlobal('matchMedia', (query: string) => ({ matches: matches && query === '(prefers-reduced-motion: reduce)' }));

  it.each([
    ['under reduced motion', true, true],
    ['without view transitions', false, false],
  ])('changes at once %s', (_, reduced, supported) => {
    reducedMotion(reduced);
    const start = vi.fn((update: () => void) => update());
    if (supported) vi.stubGlobal('document', Object.assign(Object.create(document), { startViewTransition: start }));
    const change = vi.fn();
    withViewTransition(change);
    expect(change).toHaveBeenCalledOnce();
    expect(start).not.toHaveBeenCalled();
  });

  it('runs the change inside a view transition otherwise', () => {
    reducedMotion(false);
    const start = vi.fn();
    vi.stubGlobal('document', Object.assign(Object.create(document), { startViewTransition: start }));
    const change = vi.fn();
    withViewTransition(change);
    expect(change).not.toHaveBeenCalled();
    start.mock.calls[0]![0]();
    expect(change).toHaveBeenCalledOnce();
  });
});
