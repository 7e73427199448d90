// The title bar's friends button: opens and shuts the panel and counts the requests received.
// It names the panel in `aria-controls` while the panel is there to name, and always as the
// panel's opener (`data-opens`), which takes the focus when the panel shuts under it.
import { useTranslation } from 'react-i18next';
import { useFriends, useFriendsStore } from '../../friends/FriendsProvider';
import { Icon } from '../../ui/icons';
import { badge, buttonRadius } from '../../ui/patterns';
import { friendsPanelId } from './FriendsPanel';

export function FriendsToggle() {
  const { t } = useTranslation();
  const friends = useFriends();
  const { open, data } = useFriendsStore();
  const requests = data?.incoming.length ?? 0;
  return (
    <button
      type="button"
      title={t('friends.open')}
      aria-label={t('friends.open')}
      aria-pressed={open}
      aria-controls={open ? friendsPanelId : undefined}
      data-opens={friendsPanelId}
      onClick={() => friends.setOpen(!open)}
      className={`relative flex size-9 items-center justify-center transition-colors ${buttonRadius.medium} ${
        open ? 'bg-white/12 text-white' : 'text-white/60 hover:bg-white/8 hover:text-white'
      }`}
    >
      <Icon.friends className="size-[18px]" />
      {requests > 0 && <span className={`absolute -top-0.5 -right-0.5 h-4 min-w-4 px-1 ${badge.counter}`}>{requests}</span>}
    </button>
  );
}
