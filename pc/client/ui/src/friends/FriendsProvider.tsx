// Offers the page's friends store below it and follows the signed-in user's session.
import { createContext, useContext, useEffect, useSyncExternalStore, type ReactNode } from 'react';
import type { FriendsState, FriendsStore } from './friendsStore';

const FriendsContext = createContext<FriendsStore | null>(null);

export function FriendsProvider({ friends, children }: { friends: FriendsStore; children: ReactNode }) {
  return <FriendsContext.Provider value={friends}>{children}</FriendsContext.Provider>;
}

/** The store itself, for its actions. */
export function useFriends(): FriendsStore {
  const friends = useContext(FriendsContext);
  if (!friends) throw new Error('useFriends hors de FriendsProvider');
  return friends;
}

/** The current friends record; draws again on every change. */
export function useFriendsStore(): FriendsState {
  const friends = useFriends();
  return useSyncExternalStore(friends.subscribe, friends.getSnapshot);
}

/** Loads or clears the lists whenever the signed-in user changes. */
export function useFriendsSession(userId: string | null): void {
  const friends = useFriends();
  useEffect(() => friends.syncSession(userId), [friends, userId]);
}
