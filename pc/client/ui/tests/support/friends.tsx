// Draws components under a running test store and a fresh friends store, with the keeper of the
// keyboard's focus, as the page does, and gives friends records to answer with.
import { render, type RenderResult } from '@testing-library/react';
import type { ReactNode } from 'react';
import { createFriendsStore, type FriendsStore } from '../../src/friends/friendsStore';
import { FriendsProvider } from '../../src/friends/FriendsProvider';
import type { FriendPerson, FriendsOverview } from '../../src/friends/types';
import { FocusKeeper } from '../../src/app/FocusKeeper';
import { StoreProvider } from '../../src/store/StoreProvider';
import type { Reply } from './fakeShell';
import { quietStart, startTestStore, type TestStore, type TestStoreOptions } from './store';
import { testUser } from './user';

export const person = (username: string, more: Partial<FriendPerson> = {}): FriendPerson => ({
  username,
  display_name: username[0]!.toUpperCase() + username.slice(1),
  avatar: 'vert',
  ...more,
});

export const overview = (lists: Partial<FriendsOverview> = {}): FriendsOverview => ({
  friends: [],
  incoming: [],
  outgoing: [],
  blocked: [],
  ...lists,
});


/** Answers of a signed-in start. */
export const signedInStart = (user = testUser('Ravo')) => ({
  ...quietStart,
  account_me: { result: user },
  account_library: { result: [] },
  account_wishlist_sync: { result: [] },
});

/** A friends_api answer by path: the first route whose prefix the path has. */
export function friendsRoutes(routes: Record<string, Reply>) {
  return (args: Record<string, unknown>): Reply => {
    const key = `${String(args.method)} ${String(args.path)}`;
    const found = Object.keys(routes)
      .filter((prefix) => key.startsWith(prefix))
      .sort((a, b) => b.length - a.length)[0];
    return found ? routes[found]! : { error: 'api_error' };
  };
}

export interface RenderedWithFriends extends RenderResult {
  running: TestStore;
  /** Its timers are the test store's hand-driven ones. */
  friends: FriendsStore;
}

export function memoryStorage(saved: Record<string, string> = {}): Storage {
  const items = new Map(Object.entries(saved));
  return {
    get length() {
      return items.size;
    },
    clear: () => items.clear(),
    getItem: (key) => items.get(key) ?? null,
    key: (index) => [...items.keys()][index] ?? null,
    removeItem: (key) => void items.delete(key),
    setItem: (key, value) => void items.set(key, value),
  };
}

export function renderWithFriends(
  ui: ReactNode,
  options: TestStoreOptions & { storage?: Storage } = {},
): RenderedWithFriends {
  const running = startTestStore(options);
  const friends = createFriendsStore({ storage: options.storage ?? memoryStorage(), timers: running.timers });
  const rendered = render(
    <StoreProvider store={running.store}>
      <FocusKeeper />
      <FriendsProvider friends={friends}>{ui}</FriendsProvider>
    </StoreProvider>,
  );
  return { running, friends, ...rendered };
}
