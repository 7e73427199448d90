// The action of a search result or suggestion, by its relation to the user.
import { useTranslation } from 'react-i18next';
import type { FriendPerson } from '../../friends/types';
import { Icon } from '../../ui/icons';
import { RowButton } from './RowButton';

export interface RelationHandlers {
  busy: boolean;
  onAdd: () => void;
  onAccept: () => void;
  onUnblock: () => void;
}

export function RelationAction({ person, busy, onAdd, onAccept, onUnblock }: { person: FriendPerson } & RelationHandlers) {
  const { t } = useTranslation();
  switch (person.relation) {
    case 'friend':
      return (
        <span className="flex shrink-0 items-center gap-1 text-xs font-semibold text-accent-2">
          <Icon.check className="size-3.5" />
          {t('friends.friend')}
        </span>
      );
    case 'outgoing':
      return <span className="shrink-0 text-xs text-muted">{t('friends.pending')}</span>;
    case 'incoming':
      return (
        <RowButton primary busy={busy} onClick={onAccept} label={t('friends.accept')}>
          {t('friends.accept')}
        </RowButton>
      );
    case 'blocked':
      return (
        <RowButton busy={busy} onClick={onUnblock} label={t('friends.unblock')}>
          {t('friends.unblock')}
        </RowButton>
      );
    default:
      return (
        <RowButton primary busy={busy} onClick={onAdd} label={t('friends.add')}>
          <Icon.userAdd className="size-3.5" />
          {t('friends.add')}
        </RowButton>
      );
  }
}
