import { describe, expect, it } from 'vitest';
import { listLimit, readItems, readLiveChange, withItem, type NotificationItem } from './items';

const item = (id: number, more: Partial<NotificationItem> = {}): NotificationItem => ({
  id,
  kind: 'news',
  read: false,
  created_at: '2026-03-10T12:00:00Z',
  data: {},
  ...more,
});

describe('live events', () => {
  it.each([
    ['a count and an item', { unread: 3, notification: item(7) }, { unread: 3, notification: item(7) }],
    ['a count only', { unread: 0 }, { unread: 0 }],
    ['a negative count', { unread: -1 }, {}],
    ['a fractional count', { unread: 1.5 }, {}],
    ['a count as text', { unread: '2' }, {}],
    ['an item without an id', { notification: { kind: 'news' } }, {}],
    ['an item with a fractional id', { unread: 1, notification: { id: 1.5 } }, { unread: 1 }],
    ['an item as an array', { notification: [1] }, {}],
    ['null', null, {}],
    ['an array', [{ unread: 1 }], {}],
    ['a number', 4, {}],
    ['a text', 'bonjour', {}],
  ])('%s', (_, payload, change) => {
    expect(readLiveChange(payload)).toEqual(change);
  });

  it('reads an item with missing or wrong members as empty ones', () => {
    expect(readLiveChange({ notification: { id: 2, kind: 5, read: 'yes', data: [1] } }).notification).toEqual({
      id: 2,
      kind: '',
      read: false,
      created_at: '',
      data: {},
    });
  });
});

describe('the list', () => {
  it('keeps the newest 20 of an answer and of live items', () => {
    const answer = { items: Array.from({ length: 25 }, (_, index) => item(100 - index)), unread: 5 };
    const list = readItems(answer)!;
    expect(list).toHaveLength(listLimit);
    const grown = withItem(list, item(200));
    expect(grown).toHaveLength(listLimit);
    expect(grown[0]!.id).toBe(200);
    expect(grown.at(-1)!.id).toBe(82);
  });

  it('moves a changed item to the top in its new form', () => {
    const list = [item(3), item(2), item(1)];
    expect(withItem(list, item(1, { read: true }))).toEqual([item(1, { read: true }), item(3), item(2)]);
  });

  it('passes over unreadable items and refuses an answer without a list', () => {
    expect(readItems({ items: [item(1), { id: 'x' }, null], unread: 1 })).toEqual([item(1)]);
    expect(readItems({ unread: 1 })).toBeNull();
    expect(readItems(null)).toBeNull();
  });
});
