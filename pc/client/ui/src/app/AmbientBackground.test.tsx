import { act, cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { startTestStore, testCatalog, type TestStore } from '../../tests/support/store';
import { summary } from '../../tests/support/summary';
import { StoreProvider } from '../store/StoreProvider';
import type { Route } from '../store/types';
import { AmbientBackground } from './AmbientBackground';

let running: TestStore;
afterEach(() => {
  cleanup();
  running?.stop();
});

const catalog = () =>
  testCatalog([
    summary({ slug: 'zebu-run', cover_url: '/placeholders/covers/zebu-run.webp', featured_rank: 1 }),
    summary({ slug: 'baobab', cover_url: '/placeholders/covers/baobab.webp' }),
    summary({ slug: 'remote', cover_url: 'https://cdn.example/remote.webp' }),
  ]);

describe('the ambient background', () => {
  it.each<[string, Route, string | undefined]>([
    ['the first featured game on other views', { view: 'library' }, '/placeholders/tiny/zebu-run.webp'],
    ['the game shown', { view: 'game', slug: 'baobab' }, '/placeholders/tiny/baobab.webp'],
    ['none for a game without a tiny picture', { view: 'game', slug: 'remote' }, undefined],
    ['the featured game for a game route without slug', { view: 'game' }, '/placeholders/tiny/zebu-run.webp'],
  ])('shows %s', (_, route, picture) => {
    running = startTestStore({ answers: null, catalog: catalog() });
    const { container } = render(
      <StoreProvider store={running.store}>
        <AmbientBackground />
      </StoreProvider>,
    );
    act(() => running.value().go(route));
    expect(container.querySelector('img')?.getAttribute('src')).toBe(picture);
    expect(container.firstElementChild?.getAttribute('aria-hidden')).toBe('true');
  });
});
