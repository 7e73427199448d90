import { act, cleanup, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { startTestStore, type TestStore } from '../../tests/support/store';
import { StoreProvider, useGameState, useStore } from '../store/StoreProvider';
import * as library from '../views/library/LibraryView';
import { FocusKeeper } from './FocusKeeper';
import { MainArea } from './MainArea';

let running: TestStore;
afterEach(() => {
  cleanup();
  running?.stop();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

function Status({ slug }: { slug: string }) {
  return <output>{useGameState(slug).kind}</output>;
}

const mount = () => {
  running = startTestStore({
    answers: null,
    saved: {
      owned: ['baobab', 'zebu-run', 'lemur-jump'],
      installed: { 'lemur-jump': { playtimeMin: 0, lastPlayed: null } },
      downloads: [{ slug: 'zebu-run', doneMb: 0, paused: true, speed: 0 }],
    },
  });
  return render(
    <StoreProvider store={running.store}>
      <FocusKeeper />
      <MainArea />
      {['lemur-jump', 'zebu-run', 'baobab', 'vanilla-farm'].map((slug) => (
        <Status key={slug} slug={slug} />
      ))}
    </StoreProvider>,
  );
};

describe('the store in components', () => {
  it('throws outside its provider', () => {
    function Reader() {
      useStore();
      return null;
    }
    expect(() => render(<Reader />)).toThrow('useStore hors de StoreProvider');
  });

  it('gives each game its status, first rule first', () => {
    mount();
    expect(screen.getAllByRole('status').map((node) => node.textContent)).toEqual(['installed', 'downloading', 'owned', 'store']);
  });

  it('shows the view of the route, and a game page only with a slug', () => {
    mount();
    expect(screen.getByRole('heading', { name: 'Nouveautés' })).toBeTruthy();
    act(() => running.value().go({ view: 'wishlist' }));
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Liste de souhaits');
    act(() => running.value().go({ view: 'game', slug: 'baobab' }));
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Baobab');
    act(() => running.value().go({ view: 'game' }));
    expect(screen.queryByRole('heading')).toBeNull();
    expect(screen.getByRole('main')).toBe(running.value().scrollRef.current);
  });
});

describe('a change of route', () => {
  const fades = () => {
    const animate = vi.spyOn(HTMLElement.prototype, 'animate').mockReturnValue({} as Animation);
    return () => animate.mock.contexts.map((element) => (element as HTMLElement).tagName);
  };

  it('fades the main area in, at each change but not at the start', () => {
    const animated = fades();
    mount();
    expect(animated()).toEqual([]);
    act(() => running.value().go({ view: 'wishlist' }));
    act(() => running.value().go({ view: 'wishlist' }));
    act(() => running.value().back());
    expect(animated()).toEqual(['MAIN', 'MAIN', 'MAIN']);
    expect(vi.mocked(HTMLElement.prototype.animate).mock.calls[0]).toEqual([
      [{ opacity: 0 }, { opacity: 1 }],
      { duration: 180, easing: 'cubic-bezier(0.2, 0, 0, 1)' },
    ]);
  });

  it('shows the new view at once under reduced motion', () => {
    vi.stubGlobal('matchMedia', (query: string) => ({ matches: query === '(prefers-reduced-motion: reduce)' }));
    const animated = fades();
    mount();
    act(() => running.value().go({ view: 'wishlist' }));
    expect(animated()).toEqual([]);
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Liste de souhaits');
  });
});

describe('the keyboard focus at a change of route', () => {
  it('goes to the main area when the control that opened the new view went with the old one', async () => {
    mount();
    const [opener] = screen.getAllByRole('button') as [HTMLElement];
    act(() => opener.focus());
    act(() => running.value().go({ view: 'wishlist' }));
    expect(opener.isConnected).toBe(false);
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole('main')));
  });

  it('stays on a control outside the view that had it', () => {
    mount();
    const outside = document.body.appendChild(document.createElement('button'));
    act(() => outside.focus());
    act(() => running.value().go({ view: 'wishlist' }));
    expect(document.activeElement).toBe(outside);
    outside.remove();
  });
});

describe('a failing view', () => {
  it('shows the general error text in the main area until another view is shown', () => {
    const quiet = vi.spyOn(console, 'error').mockImplementation(() => {});
    const spy = vi.spyOn(library, 'LibraryView').mockImplementation(() => {
      throw new Error('vue cassée');
    });
    mount();
    act(() => running.value().go({ view: 'library' }));
    expect(screen.getByRole('alert').textContent).toBe('Une erreur inattendue est survenue.');
    act(() => running.value().go({ view: 'wishlist' }));
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Liste de souhaits');
    spy.mockRestore();
    quiet.mockRestore();
  });
});
