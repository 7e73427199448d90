// The bell's state for one signed-in user: the unread count asked at once and kept current by
// the live event, the list loaded on the first opening, and the read marks.
//
// Events that arrive while the list loads are applied after its answer, so neither their items
// nor their count are lost to an older answer; an event's count also outranks the count asked for
// at the start. A failed load leaves the list unloaded: the next
// opening asks again.
import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke, isInShell, subscribe } from '../bridge/native';
import { useFriends } from '../friends/FriendsProvider';
import { useStore } from '../store/StoreProvider';
import { describeNotification, linkAddress } from './describe';
import {
  markedRead,
  readItems,
  readLiveChange,
  readUnread,
  withItem,
  type NotificationItem,
} from './items';

export interface Bell {
  unread: number;
  /** null: not loaded. */
  items: NotificationItem[] | null;
  /** The last load failed (the list shows as empty, and loads again at the next opening). */
  failed: boolean;
  open: boolean;
  toggle(): void;
  close(): void;
  markAll(): void;
  press(item: NotificationItem): void;
}

interface Arrivals {
  items: NotificationItem[];
  unread?: number;
}

const isSet = (value: unknown) => value !== undefined && value !== null && value !== '';

export function useBell(): Bell {
  const { go, toast } = useStore();
  const friends = useFriends();
  const [unread, setUnread] = useState(0);
  const [items, setItems] = useState<NotificationItem[] | null>(null);
  const [failed, setFailed] = useState(false);
  const [open, setOpen] = useState(false);
  /** Set while the list loads: what the live event brought meanwhile. */
  const loading = useRef<Arrivals | null>(null);
  const toastRef = useRef(toast);
  toastRef.current = toast;

  useEffect(() => {
    if (!isInShell()) return;
    let live = true;
    /** A count from an event is newer than the one asked for at the start. */
    let counted = false;
    invoke('account_notifications').then(
      (answer) => {
        const count = readUnread(answer);
        if (live && !counted && count !== undefined) setUnread(count);
      },
      () => {},
    );
    const stop = subscribe('notifications', (payload) => {
      const change = readLiveChange(payload);
      if (change.unread !== undefined) {
        counted = true;
        setUnread(change.unread);
      }
      const arrivals = loading.current;
      if (arrivals && change.unread !== undefined) arrivals.unread = change.unread;
      const item = change.notification;
      if (!item) return;
      if (arrivals) arrivals.items.push(item);
      else setItems((current) => current && withItem(current, item));
      if (document.hasFocus()) toastRef.current(describeNotification(item).title, 'success');
    });
    return () => {
      live = false;
      stop();
    };
  }, []);

  const markRead = (ids?: number[]) => {
    invoke('account_notifications_read', ids ? { ids } : {}).then(
      (answer) => {
        const count = readUnread(answer);
        if (count !== undefined) setUnread(count);
      },
      () => {},
    );
  };

  function load() {
    const arrivals: Arrivals = { items: [] };
    loading.current = arrivals;
    setFailed(false);
    const done = () => {
      if (loading.current === arrivals) loading.current = null;
    };
    invoke('account_notifications')
      .then((answer) => {
        const list = readItems(answer);
        if (list === null) throw new Error('liste illisible');
        done();
        setItems(arrivals.items.reduce(withItem, list));
        const count = arrivals.unread ?? readUnread(answer);
        if (count !== undefined) setUnread(count);
      })
      .catch(() => {
        done();
        setFailed(true);
      });
  }

  const close = useCallback(() => setOpen(false), []);

  return {
    unread,
    items,
    failed,
    open,
    close,
    toggle() {
      if (!open && items === null && !loading.current) load();
      setOpen(!open);
    },
    markAll() {
      setItems((current) => current && markedRead(current));
      setUnread(0);
      markRead();
    },
    press(item) {
      setOpen(false);
      if (!item.read) {
        setItems((current) => current && markedRead(current, item.id));
        markRead([item.id]);
      }
      const { slug, link } = item.data;
      if (item.kind.startsWith('friend_')) friends.setOpen(true);
      else if (isSet(slug)) go({ view: 'game', slug: String(slug) });
      else if (isSet(link)) {
        const address = linkAddress(String(link));
        if (address) import('../bridge/opener').then(({ openUrl }) => openUrl(address)).catch(() => {});
      }
    },
  };
}
