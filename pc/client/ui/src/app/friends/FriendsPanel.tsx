// The friends panel on the right of the main area: search, requests, friends by presence,
// requests sent, suggestions, the invitation link and the blocked players.
import type { FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useFriends, useFriendsStore } from '../../friends/FriendsProvider';
import { friendsRequests } from '../../friends/friendsApi';
import { mutualText, presenceGroups } from '../../friends/presence';
import type { FriendPerson } from '../../friends/types';
import { useFriendAction } from '../../friends/useFriendAction';
import { searchMaxLength, useFriendSearch } from '../../friends/useFriendSearch';
import { Icon } from '../../ui/icons';
import { button, buttonRadius, field, surface } from '../../ui/patterns';
import { BlockedList } from './BlockedList';
import { FriendRow } from './FriendRow';
import { FriendsSection } from './FriendsSection';
import { InviteBox } from './InviteBox';
import { PersonRow } from './PersonRow';
import { RelationAction } from './RelationAction';
import { RowButton } from './RowButton';

/** The panel's id, which the title bar's friends button names as the panel it opens and controls. */
export const friendsPanelId = 'friends-panel';

export function FriendsPanel() {
  const { t } = useTranslation();
  const friends = useFriends();
  const { data, suggestions } = useFriendsStore();
  const search = useFriendSearch();
  const { busy, run } = useFriendAction(search.setRelation);

  const add = (username: string) => run(username, () => friendsRequests.add(username), 'friends.ok.outgoing');
  const accept = (username: string) => run(username, () => friendsRequests.accept(username), 'friends.ok.friend');
  const remove = (username: string) => run(username, () => friendsRequests.remove(username));
  const block = (username: string) => run(username, () => friendsRequests.block(username), 'friends.ok.blocked');
  const unblock = (username: string) => run(username, () => friendsRequests.unblock(username), 'friends.ok.unblocked');

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const name = search.text.trim().replace(/^@/, '');
    if (!name) return;
    const lower = name.toLowerCase();
    const shown = search.results?.find((person) => person.username === lower);
    void add(shown?.username ?? name);
  };

  const relationRow = (person: FriendPerson) => (
    <PersonRow key={person.username} person={person} detail={mutualText(person)}>
      <RelationAction
        person={person}
        busy={busy(person.username)}
        onAdd={() => void add(person.username)}
        onAccept={() => void accept(person.username)}
        onUnblock={() => void unblock(person.username)}
      />
    </PersonRow>
  );

  const friendRow = (person: FriendPerson) => (
    <FriendRow
      key={person.username}
      person={person}
      onRemove={() => void remove(person.username)}
      onBlock={() => void block(person.username)}
    />
  );

  const groups = data ? presenceGroups(data.friends) : null;
  const shownSuggestions = suggestions.filter((person) => person.relation === 'none');

  return (
    <aside
      id={friendsPanelId}
      data-focus-area
      tabIndex={-1}
      aria-label={t('friends.title')}
      className={`relative z-10 flex w-80 shrink-0 flex-col ${surface.sidePanel}`}
    >
      <header className="flex h-12 shrink-0 items-center justify-between pr-2 pl-4">
        <h2 className="font-display font-bold">
          {t('friends.title')}
          {data && data.friends.length > 0 && <span className="ml-2 font-normal text-muted">{data.friends.length}</span>}
        </h2>
        <button
          type="button"
          title={t('friends.close')}
          aria-label={t('friends.close')}
          onClick={() => friends.setOpen(false)}
          className={`flex size-8 items-center justify-center ${buttonRadius.small} ${button.ghost}`}
        >
          <Icon.close className="size-4" />
        </button>
      </header>
      <form role="search" onSubmit={submit} className="relative shrink-0 px-4 pb-3">
        <label className="sr-only" htmlFor="friends-search">
          {t('friends.searchLabel')}
        </label>
        <Icon.search aria-hidden="true" className="pointer-events-none absolute top-2.5 left-7 size-4 text-muted" />
        <input
          id="friends-search"
          type="text"
          autoComplete="off"
          value={search.text}
          maxLength={searchMaxLength}
          placeholder={t('friends.searchPlaceholder')}
          onChange={(event) => search.setText(event.target.value)}
          className={`w-full ${field.friendsSearch}`}
        />
      </form>
      {/* Room above its first section for the outline of a section or row that takes the focus. */}
      <div className="scroll-area flex min-h-0 flex-1 scroll-py-1.5 flex-col gap-5 px-2 pt-1 pb-4">
        {search.results && (
          <FriendsSection title={t('friends.results')}>
            {search.results.length === 0 ? (
              <p className="px-2 text-xs text-muted">{t('friends.noResult')}</p>
            ) : (
              search.results.map(relationRow)
            )}
          </FriendsSection>
        )}
        {data && data.incoming.length > 0 && (
          <FriendsSection title={t('friends.incoming')} count={data.incoming.length}>
            {data.incoming.map((person) => (
              <PersonRow key={person.username} person={person} detail={`@${person.username}`} highlight>
                <RowButton primary busy={busy(person.username)} onClick={() => void accept(person.username)} label={t('friends.accept')}>
                  <Icon.check className="size-3.5" />
                </RowButton>
                <RowButton
                  busy={busy(person.username)}
                  working={false}
                  onClick={() => void remove(person.username)}
                  label={t('friends.refuse')}
                >
                  <Icon.close className="size-3.5" />
                </RowButton>
              </PersonRow>
            ))}
          </FriendsSection>
        )}
        {!groups || data?.friends.length === 0 ? (
          <FriendsSection title={t('friends.friends')}>
            {groups ? (
              <p className="px-2 text-xs text-muted">{t('friends.noFriends')}</p>
            ) : (
              <div aria-hidden="true" className="flex flex-col gap-1">
                {[0, 1, 2].map((row) => (
                  <div key={row} className="h-11 animate-pulse rounded-lg bg-white/4" />
                ))}
              </div>
            )}
          </FriendsSection>
        ) : (
          <>
            {groups.online.length > 0 && (
              <FriendsSection title={t('friends.onlineGroup')} count={groups.online.length} quiet>
                {groups.online.map(friendRow)}
              </FriendsSection>
            )}
            {groups.offline.length > 0 && (
              <FriendsSection title={t('friends.offlineGroup')} count={groups.offline.length} quiet>
                {groups.offline.map(friendRow)}
              </FriendsSection>
            )}
          </>
        )}
        {data && data.outgoing.length > 0 && (
          <FriendsSection title={t('friends.outgoing')} count={data.outgoing.length}>
            {data.outgoing.map((person) => (
              <PersonRow key={person.username} person={person} detail={t('friends.pending')}>
                <RowButton busy={busy(person.username)} onClick={() => void remove(person.username)} label={t('friends.cancel')}>
                  <Icon.close className="size-3.5" />
                </RowButton>
              </PersonRow>
            ))}
          </FriendsSection>
        )}
        {suggestions.length > 0 && (
          <FriendsSection title={t('friends.suggestions')}>{shownSuggestions.map(relationRow)}</FriendsSection>
        )}
        <InviteBox />
        {data && data.blocked.length > 0 && (
          <BlockedList people={data.blocked} busy={busy} onUnblock={(username) => void unblock(username)} />
        )}
      </div>
    </aside>
  );
}
