// Presence of a friend: the tone of its dot and text, the group it falls in, and its text.
import { i18n } from '../i18n/setup';
import type { FriendPerson, FriendPresence, PresenceStatus } from './types';

const statuses: readonly PresenceStatus[] = ['in_game', 'online', 'away', 'offline'];

/** The status as the page draws it: an unknown or missing status counts as offline. */
export function presenceTone(presence: FriendPresence | null | undefined): PresenceStatus {
  const status = presence?.status;
  return statuses.find((known) => known === status) ?? 'offline';
}

export const toneColours: Record<PresenceStatus, { dot: string; text: string }> = {
  in_game: { dot: 'bg-sky-400', text: 'text-sky-300' },
  online: { dot: 'bg-emerald-400', text: 'text-emerald-300' },
  away: { dot: 'bg-amber-400', text: 'text-amber-200' },
  offline: { dot: 'bg-zinc-500', text: 'text-muted' },
};

/** Friends in the server's order: those not offline, then the others. */
export function presenceGroups(friends: readonly FriendPerson[]): { online: FriendPerson[]; offline: FriendPerson[] } {
  const online = friends.filter((friend) => presenceTone(friend.presence) !== 'offline');
  const offline = friends.filter((friend) => presenceTone(friend.presence) === 'offline');
  return { online, offline };
}

const relative = new Intl.RelativeTimeFormat('fr-FR', { numeric: 'auto' });

/** How long ago `time` was, in minutes, hours, days or months of 30 days; empty when unreadable. */
export function formatLastSeen(time: string, now: number): string {
  const at = Date.parse(time);
  if (Number.isNaN(at)) return '';
  const m = Math.round((now - at) / 60_000);
  if (m < 60) return relative.format(-Math.max(m, 1), 'minute');
  if (m < 1440) return relative.format(-Math.round(m / 60), 'hour');
  if (m < 43200) return relative.format(-Math.round(m / 1440), 'day');
  return relative.format(-Math.round(m / 43200), 'month');
}

/** "Joue à …", "Vu il y a …", or the status's own text. */
export function presenceText(presence: FriendPresence, now: number): string {
  const tone = presenceTone(presence);
  const title = presence.game?.title;
  if (tone === 'in_game' && presence.game) return i18n.t('friends.presence.in_game', { game: title ?? '' });
  if (tone === 'offline' && presence.last_seen) {
    const when = formatLastSeen(presence.last_seen, now);
    if (when) return i18n.t('friends.presence.seen', { when });
  }
  return i18n.t(`friends.presence.${tone === 'in_game' ? 'online' : tone}`);
}

/** Second line of a result or suggestion: friends in common, else the user name. */
export function mutualText(person: FriendPerson): string {
  const mutual = person.mutual ?? 0;
  return mutual > 0 ? i18n.t('friends.mutual', { count: mutual }) : `@${person.username}`;
}
