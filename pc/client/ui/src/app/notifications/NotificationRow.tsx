// One notification of the bell's list: its picture, title, body and age, and the unread dot.
// The age is drawn again whenever its text changes while shown, on the friends store's clock
// (the bell has none of its own).
import { Avatar } from '../../ui/Avatar';
import { Icon } from '../../ui/icons';
import { badge } from '../../ui/patterns';
import { useFriends } from '../../friends/FriendsProvider';
import { useLiveNow } from '../../lib/useLiveNow';
import {
  describeNotification,
  formatNotificationTime,
  localPicture,
  notificationTimeChangesAt,
} from '../../notifications/describe';
import type { NotificationItem } from '../../notifications/items';

const text = (value: unknown) => (typeof value === 'string' ? value : undefined);

function NotificationPicture({ item, icon }: { item: NotificationItem; icon: keyof typeof Icon }) {
  const { data } = item;
  if (item.kind.startsWith('friend_')) {
    return (
      <Avatar
        name={text(data.display_name) ?? '?'}
        color={text(data.avatar) ?? ''}
        photo={text(data.avatar_url) ?? null}
        className="size-10 rounded-lg"
      />
    );
  }
  const image = text(data.image);
  if (image !== undefined) {
    return <img src={localPicture(image)} alt="" className="size-10 shrink-0 rounded-lg object-cover" />;
  }
  const Glyph = Icon[icon];
  return (
    <span className="flex size-10 shrink-0 items-center justify-center rounded-lg bg-accent/15 text-accent">
      <Glyph className="size-5" />
    </span>
  );
}

export function NotificationRow({ item, onPress }: { item: NotificationItem; onPress: () => void }) {
  const { title, body, icon } = describeNotification(item);
  const { timers } = useFriends();
  const now = useLiveNow(timers, (at) => notificationTimeChangesAt(item.created_at, at));
  return (
    <button
      type="button"
      onClick={onPress}
      data-read={item.read}
      className="flex w-full items-start gap-3 rounded-lg px-3 py-2.5 text-left transition-colors hover:bg-white/6"
    >
      <NotificationPicture item={item} icon={icon} />
      <span className="min-w-0 flex-1">
        <span className={`block text-sm ${item.read ? 'text-white/80' : 'font-semibold'}`}>{title}</span>
        {body && <span className="block text-xs text-muted">{body}</span>}
        <span className="block text-[11px] text-muted">{formatNotificationTime(item.created_at, now)}</span>
      </span>
      {!item.read && <span aria-hidden="true" className={`mt-1.5 shrink-0 ${badge.unread}`} />}
    </button>
  );
}
