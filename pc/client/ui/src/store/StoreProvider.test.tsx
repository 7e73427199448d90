import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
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
  const change = (next: Record<string, string>) =>
    act(() => {
      value = next as unknown as StoreValue;
      for (const listener of listeners) listener();
    });
  return { store, change };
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
});
