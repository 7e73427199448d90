import { describe, expect, it } from 'vitest';
import { describeNotification, formatNotificationTime, linkAddress, localPicture } from './describe';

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

  it('gives no age for an unreadable time', () => {
    expect(formatNotificationTime('', now)).toBe('');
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
