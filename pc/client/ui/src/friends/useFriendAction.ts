// The panel's actions: one command at a time per person (a press while one for that person is
// under way sends nothing), a toast for the outcome, then a reload.
import { useRef, useState } from 'react';
import { useStore } from '../store/StoreProvider';
import { i18n } from '../i18n/setup';
import { friendsErrorText } from './errors';
import { useFriends } from './FriendsProvider';
import { answerRelation } from './types';

export interface FriendAction {
  /** True while a command for `username` is under way. */
  busy(username: string): boolean;
  /**
   * Runs `request` for `username`, unless one for that person is under way; `successKey` names
   * the success toast (none for refuse, cancel and remove). An answer saying "friend" always
   * toasts that the players are friends.
   */
  run(username: string, request: () => Promise<unknown>, successKey?: string): Promise<void>;
}

export function useFriendAction(onRelation: (username: string, relation: string) => void): FriendAction {
  const { toast } = useStore();
  const friends = useFriends();
  // The people with a command under way: the ref at once for the next press, the state for the look.
  const running = useRef(new Set<string>());
  const [shown, setShown] = useState<ReadonlySet<string>>(running.current);
  const mark = (username: string, on: boolean) => {
    if (on) running.current.add(username);
    else running.current.delete(username);
    setShown(new Set(running.current));
  };

  async function run(username: string, request: () => Promise<unknown>, successKey?: string) {
    if (running.current.has(username)) return;
    mark(username, true);
    try {
      const relation = answerRelation(await request());
      if (successKey) toast(i18n.t(relation === 'friend' ? 'friends.ok.friend' : successKey), 'success');
      await friends.refresh();
      if (relation !== undefined) onRelation(username, relation);
    } catch (code) {
      toast(friendsErrorText(code), 'info');
    } finally {
      mark(username, false);
    }
  }

  return { busy: (username) => shown.has(username), run };
}
