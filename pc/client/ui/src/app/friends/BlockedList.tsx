// The blocked players, behind an expander that starts collapsed.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { FriendPerson } from '../../friends/types';
import { Icon } from '../../ui/icons';
import { PersonRow } from './PersonRow';
import { RowButton } from './RowButton';

export function BlockedList({ people, busy, onUnblock }: { people: FriendPerson[]; busy: (username: string) => boolean; onUnblock: (username: string) => void }) {
  const { t } = useTranslation();
  const [expanded, setExpanded] = useState(false);
  return (
    <div className="flex flex-col gap-1">
      <button
        type="button"
        aria-expanded={expanded}
        onClick={() => setExpanded(!expanded)}
        className="flex items-center gap-2 px-1 text-xs font-bold tracking-wider text-muted uppercase"
      >
        {`${t('friends.blocked')} · ${people.length}`}
        <Icon.expand className={`size-3.5 transition-transform ${expanded ? 'rotate-180' : ''}`} />
      </button>
      {expanded &&
        people.map((person) => (
          <PersonRow key={person.username} person={person} detail={`@${person.username}`}>
            <RowButton busy={busy(person.username)} onClick={() => onUnblock(person.username)} label={t('friends.unblock')}>
              {t('friends.unblock')}
            </RowButton>
          </PersonRow>
        ))}
    </div>
  );
}
