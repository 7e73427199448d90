// Title, body and icon of a notification, and its age as a French relative time.
import { storeWebBase } from '../bridge/sites';
import { i18n } from '../i18n/setup';
import { formatPrice } from '../lib/format';
import type { IconName } from '../ui/icons';
import type { NotificationItem } from './items';

export interface NotificationText {
  title: string;
  body: string;
  icon: IconName;
}

const text = (value: unknown) => (typeof value === 'string' ? value : '');
const amount = (value: unknown) => (typeof value === 'number' ? value : Number(value));

const saleEnd = new Intl.DateTimeFormat('fr-FR', { day: 'numeric', month: 'long', timeZone: 'Indian/Antananarivo' });

/** "15 mars"; empty when absent or unreadable. */
export function saleEndText(value: unknown): string {
  const at = typeof value === 'string' ? Date.parse(value) : NaN;
  return Number.isNaN(at) ? '' : saleEnd.format(at);
}

export function describeNotification({ kind, data }: Pick<NotificationItem, 'kind' | 'data'>): NotificationText {
  const t = (key: string, values?: Record<string, unknown>) => i18n.t(key, values);
  const title = text(data.title);
  switch (kind) {
    case 'purchase': {
      const paid = amount(data.price_mga) > 0;
      return {
        title: t('notes.purchase', { title }),
        body: paid ? t('notes.purchasePaid', { price: formatPrice(amount(data.price_mga)) }) : t('notes.purchaseFree'),
        icon: paid ? 'purchase' : 'gift',
      };
    }
    case 'wishlist_sale':
      return {
        title: t('notes.sale', { title }),
        body: t('notes.saleBody', {
          price: formatPrice(amount(data.price_mga)),
          old: formatPrice(amount(data.old_price_mga)),
          date: saleEndText(data.ends_at),
        }),
        icon: 'sale',
      };
    case 'studio_game':
      return { title: t('notes.studioGame', { studio: text(data.studio) }), body: title, icon: 'studioGame' };
    case 'friend_request':
      return {
        title: t('notes.friendRequest', { name: text(data.display_name) }),
        body: t('notes.friendRequestBody', { username: text(data.username) }),
        icon: 'userAdd',
      };
    case 'friend_accepted':
      return {
        title: t('notes.friendAccepted', { name: text(data.display_name) }),
        body: t('notes.friendAcceptedBody'),
        icon: 'userAccepted',
      };
    default:
      return { title: title || t('notes.team'), body: text(data.body), icon: 'team' };
  }
}

const relative = new Intl.RelativeTimeFormat('fr-FR', { numeric: 'auto' });

/** The units of a notification's age, in seconds: each while the signed age is above `above`. */
const ageUnits = [
  { unit: 'second', seconds: 1, above: -60 },
  { unit: 'minute', seconds: 60, above: -3600 },
  { unit: 'hour', seconds: 3600, above: -86400 },
  { unit: 'day', seconds: 86400, above: -Infinity },
] as const;

/** The signed age of `time` (negative in the past) rounded to its unit; none when unreadable. */
function notificationAge(time: string, now: number) {
  const at = Date.parse(time);
  if (Number.isNaN(at)) return undefined;
  const seconds = (at - now) / 1000;
  const step = ageUnits.find(({ above }) => seconds > above) ?? ageUnits[3];
  return { at, step, count: Math.round(seconds / step.seconds) };
}

/** Seconds, minutes, hours, then days however old; empty when the time is unreadable. */
export function formatNotificationTime(time: string, now: number): string {
  const age = notificationAge(time, now);
  return age ? relative.format(age.count, age.step.unit) : '';
}

/** The moment the text of `formatNotificationTime` next changes; none when unreadable. */
export function notificationTimeChangesAt(time: string, now: number): number | undefined {
  const age = notificationAge(time, now);
  if (!age) return undefined;
  const { at, step, count } = age;
  // The count drops once the age is past half a unit below it (a half rounds up, so a
  // millisecond after), or the next unit starts at this one's end.
  const rounded = at + (0.5 - count) * step.seconds * 1000 + 1;
  return Math.min(rounded, at - step.above * 1000);
}

/** The picture of an item's own: store placeholders point at the page's embedded copies. */
export function localPicture(image: string): string {
  return image.replace(`${storeWebBase}/placeholders/`, '/placeholders/');
}

/**
 * Where a link leads: the store web site for a path, the link itself when it is an http or https
 * address; nothing for anything else.
 */
export function linkAddress(link: string): string | undefined {
  if (link.startsWith('/')) return storeWebBase + link;
  try {
    const { protocol } = new URL(link);
    return protocol === 'http:' || protocol === 'https:' ? link : undefined;
  } catch {
    return undefined;
  }
}
