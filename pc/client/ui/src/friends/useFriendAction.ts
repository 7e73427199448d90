// The panel's actions: one busy row for the whole panel, a toast for the outcome, then a reload.
import { useState } from 'react';
import { useStore } from '../store/StoreProvider';
import { i18n } from '../i18n/setup';
import { friendsErrorText } from './errors';
import { useFriends } from './FriendsProvider';
import { answerRelation } from './types';

export interface FriendAction {
  /** The user name of the row whose action runs last, or null. */
  busy: string | null;
  /**
   * Runs `request` for `username`; `successKey` names the success toast (none for refuse, cancel
   * and remove). An answer saying "friend" always toasts that the players are friends.
   */
  run(username: string, request: () => Promise<unknown>, successKey?: string): Promise<void>;
}

export function useFriendAction(onRelation: (username: string, relation: string) => void): FriendAction {
  const { toast } = useStore();
  const friends = useFriends();
  const [busy, setBusy] = useState<string | null>(null);

  async function run(username: string, request: () => Promise<unknown>, successKey?: string) {
    setBusy(username);
    try {
      const relation = answerRelation(await request());
      if (successKey) toast(i18n.t(relation === 'friend' ? 'friends.ok.friend' : successKey), 'success');
      await friends.refresh();
      if (relation !== undefined) onRelation(username, relation);
    } catch (code) {
      toast(friendsErrorText(code), 'info');
    } finally {
      setBusy(null);
    }
  }

  return { busy, run };
}
