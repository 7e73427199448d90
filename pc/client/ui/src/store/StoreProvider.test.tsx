import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useLayoutEffect, useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import type { Store, StoreValue } from './createStore';
import { StoreProvider, useStore } from './StoreProvider';

afterEach(cleanup);

/** A store holding two members, changed by hand. */
function handStore(first: Record<string, string>) {
  let value = first as unknown as StoreValue;
  const listeners = new Set<() => void>();
  const store: Store = {
    getSnapshot: () => value,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    start: () => () => {},
  };
  /** Changes the store where React is already at work (an effect). */
  const set = (next: Record<string, string>) => {
    value = next as unknown as StoreValue;
    for (const listener of listeners) listener();
  };
  const change = (next: Record<string, string>) => act(() => set(next));
  return { store, change, set };
}

describe('useStore', () => {
  it('draws again only for members read, and a member read later is the store value of the moment', () => {
    let draws = 0;
    let heardOnPress = '';
    function Reader() {
      const store = useStore();
      const [showUser, setShowUser] = useState(false);
      draws++;
      const press = () => {
        heardOnPress = store.user as unknown as string;
        setShowUser(true);
      };
      return <button onClick={press}>{(showUser ? store.user : store.route) as unknown as string}</button>;
    }
    const { store, change } = handStore({ route: 'accueil', user: 'Rivo' });
    render(
      <StoreProvider store={store}>
        <Reader />
      </StoreProvider>,
    );
    change({ route: 'accueil', user: 'Hery' });
    expect(draws).toBe(1);
    fireEvent.click(screen.getByRole('button'));
    expect(heardOnPress).toBe('Hery');
    expect(screen.getByRole('button').textContent).toBe('Hery');
    change({ route: 'accueil', user: 'Nomena' });
    expect(screen.getByRole('button').textContent).toBe('Nomena');
  });

  it('draws again when a member it read late changes back before the draw settles', () => {
    // The user changes while unread, is read by the draw the press causes, and changes back
    // before that draw's effects: the name shown is the store's last one.
    function Reader({ onShown }: { onShown: () => void }) {
      const store = useStore();
      const [showUser, setShowUser] = useState(false);
      useLayoutEffect(() => {
        if (showUser) onShown();
      }, [showUser, onShown]);
      return (
        <button onClick={() => setShowUser(true)}>{(showUser ? store.user : store.route) as unknown as string}</button>
      );
    }
    const { store, change, set } = handStore({ route: 'accueil', user: 'Rivo' });
    const changeBack = () => set({ route: 'accueil', user: 'Rivo' });
    render(
      <StoreProvider store={store}>
        <Reader onShown={changeBack} />
      </StoreProvider>,
    );
    change({ route: 'accueil', user: 'Hery' });
    fireEvent.click(screen.getByRole('button'));
    expect(screen.getByRole('button').textContent).toBe('Rivo');
  });
});
