import { describe, expect, it } from 'vitest';
import { person } from '../../tests/support/friends';
import {
  formatLastSeen,
  lastSeenChangesAt,
  mutualText,
  presenceChangesAt,
  presenceGroups,
  presenceText,
  presenceTone,
} from './presence';

const now = Date.parse('2026-03-10T12:00:00Z');
const ago = (ms: number) => new Date(now - ms).toISOString();
const minute = 60_000;

describe('presence', () => {
  it.each([
    ['in game with a game', { status: 'in_game', game: { title: 'Zebu Run' } }, 'Joue à Zebu Run', 'in_game'],
    ['in game without a game', { status: 'in_game' }, 'En ligne', 'in_game'],
    ['online', { status: 'online' }, 'En ligne', 'online'],
    ['away', { status: 'away' }, 'Absent', 'away'],
    ['offline', { status: 'offline' }, 'Hors ligne', 'offline'],
    ['offline, seen 30 s ago', { status: 'offline', last_seen: ago(30_000) }, 'Vu il y a 1 minute', 'offline'],
    ['offline, seen 90 min ago', { status: 'offline', last_seen: ago(90 * minute) }, 'Vu il y a 2 heures', 'offline'],
    ['offline, seen 24 h ago', { status: 'offline', last_seen: ago(1440 * minute) }, 'Vu hier', 'offline'],
    ['offline, an unreadable date', { status: 'offline', last_seen: 'hier' }, 'Hors ligne', 'offline'],
    ['an unknown status', { status: 'busy' }, 'Hors ligne', 'offline'],
  ])('%s', (_, presence, text, tone) => {
    expect(presenceText(presence, now)).toBe(text);
    expect(presenceTone(presence)).toBe(tone);
  });

  it.each([
    [59 * minute, 'il y a 59 minutes'],
    [0, 'il y a 1 minute'],
    [23 * 60 * minute, 'il y a 23 heures'],
    [3 * 1440 * minute, 'il y a 3 jours'],
    [30 * 1440 * minute, 'le mois dernier'],
    [95 * 1440 * minute, 'il y a 3 mois'],
  ])('seen %i ms ago reads "%s"', (ms, text) => {
    expect(formatLastSeen(ago(ms), now)).toBe(text);
  });

  it.each([
    ['a moment ago', 0, 'il y a 1 minute', 'il y a 2 minutes'],
    ['in the future', -5 * minute, 'il y a 1 minute', 'il y a 2 minutes'],
    ['in the minutes', 7 * minute + 29_999, 'il y a 7 minutes', 'il y a 8 minutes'],
    ['at the last minute', 59 * minute, 'il y a 59 minutes', 'il y a 1 heure'],
    ['in the hours', 89 * minute, 'il y a 1 heure', 'il y a 2 heures'],
    ['at the last hour', 1439 * minute, 'il y a 24 heures', 'hier'],
    ['in the days', 3 * 1440 * minute, 'il y a 3 jours', 'il y a 4 jours'],
    ['at the last day', 43199 * minute, 'il y a 30 jours', 'le mois dernier'],
    ['in the months', 95 * 1440 * minute, 'il y a 3 mois', 'il y a 4 mois'],
  ])('seen %s (%i ms ago): "%s" holds until the moment it reads "%s"', (_, ms, text, next) => {
    const at = lastSeenChangesAt(ago(ms), now)!;
    expect(at).toBeGreaterThan(now);
    expect([formatLastSeen(ago(ms), at - 1), formatLastSeen(ago(ms), at)]).toEqual([text, next]);
  });

  it('changes with time only as "Vu il y a …"', () => {
    expect(presenceChangesAt({ status: 'offline', last_seen: ago(0) }, now)).toBe(now + 90_000);
    for (const presence of [{ status: 'online', last_seen: ago(0) }, { status: 'offline' }, { status: 'offline', last_seen: 'hier' }]) {
      expect(presenceChangesAt(presence, now)).toBeUndefined();
    }
  });

  it('groups friends not offline first, in the server order; no presence counts as offline', () => {
    const friends = [
      person('mialy', { presence: { status: 'away' } }),
      person('kanto'),
      person('tojo', { presence: { status: 'online' } }),
    ];
    const { online, offline } = presenceGroups(friends);
    expect(online.map((p) => p.username)).toEqual(['mialy', 'tojo']);
    expect(offline.map((p) => p.username)).toEqual(['kanto']);
  });

  it.each([
    [1, '1 ami en commun'],
    [3, '3 amis en commun'],
    [0, '@lina'],
  ])('%i friends in common read "%s"', (mutual, text) => {
    expect(mutualText(person('lina', { mutual }))).toBe(text);
  });
});
