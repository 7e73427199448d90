import { afterEach, describe, expect, it } from 'vitest';
import { startTestStore, type TestStore } from '../../tests/support/store';

let running: TestStore;
afterEach(() => {
  running?.stop();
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
