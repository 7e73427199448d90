// One person of the panel: avatar (with the presence dot for friends), name, second line and
// the row's actions.
import type { ReactNode } from 'react';
import { presenceTone, toneColours } from '../../friends/presence';
import type { FriendPerson, PresenceStatus } from '../../friends/types';
import { Avatar } from '../../ui/Avatar';

export function PresenceAvatar({ person, tone }: { person: FriendPerson; tone?: PresenceStatus }) {
  return (
    <span className="relative shrink-0">
      <Avatar name={person.display_name} color={person.avatar} photo={person.avatar_url} className="size-9 rounded-lg" />
      {tone && (
        <span
          data-presence={tone}
          className={`absolute -right-0.5 -bottom-0.5 size-3 rounded-full border-2 border-[#0b0d13] ${toneColours[tone].dot}`}
        />
      )}
    </span>
  );
}

export interface PersonRowProps {
  person: FriendPerson;
  detail: string;
  tone?: PresenceStatus;
  highlight?: boolean;
  children?: ReactNode;
}

export function PersonRow({ person, detail, tone, highlight = false, children }: PersonRowProps) {
  return (
    <div
      data-username={person.username}
      data-item={person.username}
      tabIndex={-1}
      className={`group flex items-center gap-3 rounded-lg px-2 py-1.5 transition-colors ${
        highlight ? 'bg-accent/10' : 'hover:bg-white/4'
      }`}
    >
      <PresenceAvatar person={person} {...(tone && { tone })} />
      <span className="min-w-0 flex-1">
        <span className="block truncate text-sm font-bold">{person.display_name}</span>
        <span className={`block truncate text-[11px] ${tone ? toneColours[tone].text : 'text-muted'}`}>{detail}</span>
      </span>
      {children}
    </div>
  );
}

/** The tone of a friend's row. */
export const friendTone = (person: FriendPerson) => presenceTone(person.presence);
