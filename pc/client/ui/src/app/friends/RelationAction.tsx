// The action of a search result or suggestion, by its relation to the user. A relation changed
// while the action holds the focus gives the focus to the row: the button stays in its place with
// another command ("Débloquer" becomes "Ajouter"), and a second Enter meant for the first would
// send a friend request.
import { useLayoutEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import type { FriendPerson } from '../../friends/types';
import type { FocusShown } from '../../ui/focusPlace';
import { Icon } from '../../ui/icons';
import { RowButton } from './RowButton';

export interface RelationHandlers {
  busy: boolean;
  onAdd: () => void;
  onAccept: () => void;
  onUnblock: () => void;
}

type RelationActionProps = { person: FriendPerson } & RelationHandlers;

export function RelationAction(props: RelationActionProps) {
  const own = useRef<HTMLSpanElement>(null);
  const shown = useRef(props.person.relation);
  useLayoutEffect(() => {
    const changed = shown.current !== props.person.relation;
    shown.current = props.person.relation;
    const focused = document.activeElement;
    if (!changed || !(focused instanceof HTMLElement) || !own.current?.contains(focused)) return;
    const ring = focused.matches(':focus-visible');
    own.current.closest<HTMLElement>('[data-item]')?.focus({ preventScroll: true, focusVisible: ring } as FocusShown);
  }, [props.person.relation]);
  // Drawn as its content alone (`contents`): the row lays out the control as its own child.
  return (
    <span ref={own} className="contents">
      <RelationControl {...props} />
    </span>
  );
}

function RelationControl({ person, busy, onAdd, onAccept, onUnblock }: RelationActionProps) {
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
