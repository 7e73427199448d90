// The panel's actions: a request for a person through the friends store (which keeps one at a
// time per person, so a press while one is under way sends nothing), a toast for the outcome,
// then a reload.
import { useStore } from '../store/StoreProvider';
import { i18n } from '../i18n/setup';
import { friendsErrorText } from './errors';
import { useFriends, useFriendsStore } from './FriendsProvider';
import { answerRelation } from './types';

export interface FriendAction {
  /** True while a request for `username` is under way. */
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
  const { busy } = useFriendsStore();

  const run = (username: string, request: () => Promise<unknown>, successKey?: string) =>
    friends.runFor(username, async () => {
      try {
        const relation = answerRelation(await request());
        if (successKey) toast(i18n.t(relation === 'friend' ? 'friends.ok.friend' : successKey), 'success');
        await friends.refresh();
        if (relation !== undefined) onRelation(username, relation);
      } catch (code) {
        toast(friendsErrorText(code), 'info');
      }
    });

  return { busy: (username) => busy.has(username), run };
}
