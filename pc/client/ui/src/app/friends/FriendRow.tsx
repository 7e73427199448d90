// One friend of the panel: the presence dot and text, drawn again whenever a "Vu il y a …" text
// changes while shown, and the friend's menu of actions.
import { useFriends } from '../../friends/FriendsProvider';
import { presenceChangesAt, presenceText } from '../../friends/presence';
import type { FriendPerson } from '../../friends/types';
import { useLiveNow } from '../../lib/useLiveNow';
import { FriendMenu } from './FriendMenu';
import { friendTone, PersonRow } from './PersonRow';

export interface FriendRowProps {
  person: FriendPerson;
  onRemove: () => void;
  onBlock: () => void;
}

export function FriendRow({ person, onRemove, onBlock }: FriendRowProps) {
  const { timers } = useFriends();
  const { presence } = person;
  const now = useLiveNow(timers, (at) => (presence ? presenceChangesAt(presence, at) : undefined));
  return (
    <PersonRow
      person={person}
      detail={presence ? presenceText(presence, now) : `@${person.username}`}
      tone={friendTone(person)}
    >
      <FriendMenu name={person.display_name} username={person.username} onRemove={onRemove} onBlock={onBlock} />
    </PersonRow>
  );
}
