// Notifications as the bell reads them, checked member by member: the list answer, the live
// event and the items in them. Anything else is ignored.

export interface NotificationItem {
  id: number;
  kind: string;
  read: boolean;
  created_at: string;
  data: Record<string, unknown>;
}

/** What a live event changes: the count and, optionally, one new or changed item. */
export interface LiveChange {
  unread?: number;
  notification?: NotificationItem;
}

/** The newest page of the server; the list never holds more. */
export const listLimit = 20;

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

const isCount = (value: unknown): value is number => Number.isInteger(value) && (value as number) >= 0;

/** An item, when the value is an object with a whole-number id. */
export function readItem(value: unknown): NotificationItem | undefined {
  if (!isObject(value) || !Number.isInteger(value.id)) return undefined;
  return {
    id: value.id as number,
    kind: typeof value.kind === 'string' ? value.kind : '',
    read: value.read === true,
    created_at: typeof value.created_at === 'string' ? value.created_at : '',
    data: isObject(value.data) ? value.data : {},
  };
}

/** The count of an answer or event, when it is a whole number of 0 or more. */
export function readUnread(value: unknown): number | undefined {
  return isObject(value) && isCount(value.unread) ? value.unread : undefined;
}

export function readLiveChange(payload: unknown): LiveChange {
  if (!isObject(payload)) return {};
  const unread = readUnread(payload);
  const notification = readItem(payload.notification);
  return { ...(unread !== undefined && { unread }), ...(notification && { notification }) };
}

/** The items of a list answer, at most `listLimit`; null when the answer holds no list. */
export function readItems(answer: unknown): NotificationItem[] | null {
  if (!isObject(answer) || !Array.isArray(answer.items)) return null;
  return answer.items.flatMap((value) => readItem(value) ?? []).slice(0, listLimit);
}

/** `item` first, any older form of it removed, the newest `listLimit` kept. */
export function withItem(items: readonly NotificationItem[], item: NotificationItem): NotificationItem[] {
  return [item, ...items.filter((other) => other.id !== item.id)].slice(0, listLimit);
}

export function markedRead(items: readonly NotificationItem[], id?: number): NotificationItem[] {
  return items.map((item) => (id === undefined || item.id === id ? { ...item, read: true } : item));
}
