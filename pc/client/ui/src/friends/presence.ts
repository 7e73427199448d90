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

/** The units of a last-seen age, in minutes: each for ages (in whole minutes) below `below`. */
const seenUnits = [
  { unit: 'minute', minutes: 1, below: 60 },
  { unit: 'hour', minutes: 60, below: 1440 },
  { unit: 'day', minutes: 1440, below: 43200 },
  { unit: 'month', minutes: 43200, below: Infinity },
] as const;

/** The age of `time` rounded to whole minutes, then to its unit (at least 1); none when unreadable. */
function seenAge(time: string, now: number) {
  const at = Date.parse(time);
  if (Number.isNaN(at)) return undefined;
  const minutes = Math.round((now - at) / 60_000);
  const step = seenUnits.find(({ below }) => minutes < below) ?? seenUnits[3];
  return { at, step, count: Math.max(Math.round(minutes / step.minutes), 1) };
}

/** How long ago `time` was, in minutes, hours, days or months of 30 days; empty when unreadable. */
export function formatLastSeen(time: string, now: number): string {
  const age = seenAge(time, now);
  return age ? relative.format(-age.count, age.step.unit) : '';
}

/** The moment the text of `formatLastSeen` next changes; none when unreadable. */
export function lastSeenChangesAt(time: string, now: number): number | undefined {
  const age = seenAge(time, now);
  if (!age) return undefined;
  const { at, step, count } = age;
  // The next count (halves round up), or the next unit, whichever comes first…
  const minutes = Math.min(Math.ceil(step.minutes * (count + 0.5)), step.below);
  // …reached half a minute before, when the age rounds to that many minutes.
  return at + minutes * 60_000 - 30_000;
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

/** The moment `presenceText` next changes: only a "Vu il y a …" text changes with time. */
export function presenceChangesAt(presence: FriendPresence, now: number): number | undefined {
  const seen = presenceTone(presence) === 'offline' ? presence.last_seen : undefined;
  return seen ? lastSeenChangesAt(seen, now) : undefined;
}

/** Second line of a result or suggestion: friends in common, else the user name. */
export function mutualText(person: FriendPerson): string {
  const mutual = person.mutual ?? 0;
  return mutual > 0 ? i18n.t('friends.mutual', { count: mutual }) : `@${person.username}`;
}
