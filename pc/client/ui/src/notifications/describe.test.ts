import { describe, expect, it } from 'vitest';
import {
  describeNotification,
  formatNotificationTime,
  linkAddress,
  localPicture,
  notificationTimeChangesAt,
} from './describe';

const nnbsp = '\u202f';

describe('notification texts', () => {
  it.each([
    ['purchase', { title: 'Zebu Run', price_mga: 2500 }, 'Zebu Run est dans ta bibliothèque', `Achat confirmé : 2${nnbsp}500 Ar`, 'purchase'],
    ['purchase', { title: 'Zebu Run', price_mga: 0 }, 'Zebu Run est dans ta bibliothèque', 'Ajouté gratuitement', 'gift'],
    [
      'wishlist_sale',
      { title: 'Baobab', price_mga: 1500, old_price_mga: 2500, ends_at: '2026-03-15T20:00:00Z' },
      'Baobab est en promotion',
      `1${nnbsp}500 Ar au lieu de 2${nnbsp}500 Ar, jusqu'au 15 mars`,
      'sale',
    ],
    ['wishlist_sale', { title: 'Baobab', price_mga: 1500, old_price_mga: 2500 }, 'Baobab est en promotion', `1${nnbsp}500 Ar au lieu de 2${nnbsp}500 Ar, jusqu'au `, 'sale'],
    ['studio_game', { studio: 'Studio Tsara', title: 'Lavitra' }, 'Nouveau jeu de Studio Tsara', 'Lavitra', 'studioGame'],
    ['friend_request', { display_name: 'Kanto', username: 'kanto' }, 'Kanto veut être ton ami', '@kanto · Réponds depuis le panneau Amis', 'userAdd'],
    ['friend_accepted', { display_name: 'Lina' }, "Lina a accepté ta demande d'ami", 'Vous êtes maintenant amis.', 'userAccepted'],
    ['news', { title: '', body: 'Maintenance ce soir' }, "Message de l'équipe", 'Maintenance ce soir', 'team'],
    ['', { title: 'Soldes' }, 'Soldes', '', 'team'],
  ])('%s with %j', (kind, data, title, body, icon) => {
    expect(describeNotification({ kind, data })).toEqual({ title, body, icon });
  });

  const now = Date.parse('2026-03-10T12:00:00Z');
  it.each([
    [30, 'il y a 30 secondes'],
    [0, 'maintenant'],
    [5 * 60, 'il y a 5 minutes'],
    [2 * 3600, 'il y a 2 heures'],
    [86400, 'hier'],
    [3 * 86400, 'il y a 3 jours'],
    [400 * 86400, 'il y a 400 jours'],
  ])('%i seconds ago reads "%s"', (seconds, text) => {
    expect(formatNotificationTime(new Date(now - seconds * 1000).toISOString(), now)).toBe(text);
  });

  it.each([
    ['just now', 0, 'maintenant', 'il y a 1 seconde'],
    ['in the future', -3000, 'dans 3 secondes', 'dans 2 secondes'],
    ['in the seconds', 30_400, 'il y a 30 secondes', 'il y a 31 secondes'],
    ['at the last second', 59_600, 'il y a 60 secondes', 'il y a 1 minute'],
    ['in the minutes', 5 * 60_000, 'il y a 5 minutes', 'il y a 6 minutes'],
    ['at the last minute', 3_599_000, 'il y a 60 minutes', 'il y a 1 heure'],
    ['in the hours', 2 * 3_600_000, 'il y a 2 heures', 'il y a 3 heures'],
    ['at the last hour', 86_399_000, 'il y a 24 heures', 'hier'],
    ['in the days', 3 * 86_400_000, 'il y a 3 jours', 'il y a 4 jours'],
  ])('%s (%i ms old): "%s" holds until the moment it reads "%s"', (_, ms, text, next) => {
    const time = new Date(now - ms).toISOString();
    const at = notificationTimeChangesAt(time, now)!;
    expect(at).toBeGreaterThan(now);
    expect([formatNotificationTime(time, at - 1), formatNotificationTime(time, at)]).toEqual([text, next]);
  });

  it('gives no age, and no moment it changes, for an unreadable time', () => {
    expect(formatNotificationTime('', now)).toBe('');
    expect(notificationTimeChangesAt('', now)).toBeUndefined();
  });
});

describe('where a notification leads', () => {
  it.each([
    ['/fr/pc/promo', 'https://zumistore.mg/fr/pc/promo'],
    ['https://example.org/a?b=1', 'https://example.org/a?b=1'],
    ['http://example.org/', 'http://example.org/'],
    ['javascript:alert(1)', undefined],
    ['file:///etc/passwd', undefined],
    ['mailto:a@b.c', undefined],
    ['pas une adresse', undefined],
  ])('%s opens %s', (link, address) => {
    expect(linkAddress(link)).toBe(address);
  });

  it('takes store placeholders from the page itself', () => {
    expect(localPicture('https://zumistore.mg/placeholders/covers/a.webp')).toBe('/placeholders/covers/a.webp');
    expect(localPicture('https://cdn.example/a.webp')).toBe('https://cdn.example/a.webp');
  });
});
