import { act, cleanup, fireEvent, screen, within } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { commandNames, settle, type Reply } from '../../../tests/support/fakeShell';
import { renderWithFriends, signedInStart, type RenderedWithFriends } from '../../../tests/support/friends';
import { patienceMs } from '../../../tests/support/patience';
import { testClockStart } from '../../../tests/support/store';
import type { NotificationItem } from '../../notifications/items';
import { NotificationsBell, unreadBadge } from './NotificationsBell';

let mounted: RenderedWithFriends | undefined;
// The opener module loads on first use: loaded here, its calls come without delay.
beforeAll(() => import('../../bridge/opener'));
afterEach(() => {
  cleanup();
  mounted?.running.stop();
  vi.restoreAllMocks();
});

const item = (id: number, more: Partial<NotificationItem> = {}): NotificationItem => ({
  id,
  kind: 'news',
  read: false,
  created_at: new Date().toISOString(),
  data: { title: `Nouvelle ${id}` },
  ...more,
});

async function mount(list: Reply | Reply[], more: Record<string, Reply | Reply[]> = {}) {
  mounted = renderWithFriends(<NotificationsBell />, {
    answers: {
      ...signedInStart(),
      account_notifications: list,
      account_notifications_read: { result: { unread: 0 } },
      ...more,
    },
  });
  await act(() => settle());
  return mounted;
}

const shell = () => mounted!.running.shell!;
const bell = () => screen.getByRole('button', { name: 'Notifications' });
const panel = () => screen.getByRole('dialog', { name: 'Notifications' });
const live = async (payload: unknown) => {
  act(() => shell().emit('notifications', payload));
  await act(() => settle());
};
const press = async (element: HTMLElement) => {
  fireEvent.click(element);
  await act(() => settle());
};
const rows = () => within(panel()).getAllByRole('button').filter((button) => button.dataset.read !== undefined);

describe('the notifications bell', () => {
  it('keeps ages true while the panel is open, with a timer only while it is', async () => {
    const created_at = new Date(testClockStart - 60_000).toISOString();
    await mount({ result: { items: [item(1, { created_at })], unread: 1 } });
    const timers = mounted!.running.timers;
    const idle = timers.pending();
    await press(bell());
    const age = () => within(rows()[0]!).getByText(/^il y a/).textContent;
    expect(age()).toBe('il y a 1 minute');
    act(() => timers.advance(30_000));
    expect(age()).toBe('il y a 1 minute');
    act(() => timers.advance(1));
    expect(age()).toBe('il y a 2 minutes');
    await press(bell());
    expect(timers.pending()).toBe(idle);
  });

  it.each([
    [0, ''],
    [1, '1'],
    [99, '99'],
    [100, '99+'],
    [4000, '99+'],
  ])('shows %i unread as "%s"', async (unread, text) => {
    expect(unreadBadge(unread)).toBe(text);
    await mount({ result: { items: [], unread } });
    expect(bell().textContent).toBe(text);
  });

  it('takes the count of each event and ignores malformed ones', async () => {
    await mount({ result: { items: [], unread: 2 } });
    for (const [payload, shown] of [
      [{ unread: 5 }, '5'],
      [{ unread: -3 }, '5'],
      [{ unread: 2.5 }, '5'],
      ['7', '5'],
      [null, '5'],
      [{ unread: 0 }, ''],
    ] as const) {
      await live(payload);
      expect(bell().textContent).toBe(shown);
    }
  });

  it('loads the list on the first opening only and puts live items first, at most 20', async () => {
    const page = Array.from({ length: 20 }, (_, index) => item(100 - index));
    await mount({ result: { items: page, unread: 20 } });
    await press(bell());
    expect(rows()).toHaveLength(20);
    await live({ unread: 21, notification: item(200) });
    await live({ unread: 21, notification: item(90, { read: true, data: { title: 'Changée' } }) });
    const titles = rows().map((row) => row.textContent);
    expect(rows()).toHaveLength(20);
    expect(titles[0]).toMatch(/^Changée/);
    expect(titles[1]).toMatch(/^Nouvelle 200/);
    await press(bell());
    await press(bell());
    expect(commandNames(shell()).filter((cmd) => cmd === 'account_notifications')).toHaveLength(2);
  });

  it('shows the empty text after a failed load and loads again at the next opening', async () => {
    await mount([{ result: { items: [], unread: 1 } }, { error: 'api_unreachable' }, { result: { items: [item(1)], unread: 1 } }]);
    await press(bell());
    expect(within(panel()).getByText("Rien de nouveau pour l'instant.")).toBeTruthy();
    await press(bell());
    await press(bell());
    expect(rows()).toHaveLength(1);
  });

  it("keeps an event's count over the start's later answer", async () => {
    mounted = renderWithFriends(<NotificationsBell />, {
      answers: { ...signedInStart(), account_notifications: { result: { items: [], unread: 2 } } },
      hold: ['account_notifications'],
    });
    await act(() => settle());
    await live({ unread: 3 });
    shell().release('account_notifications');
    await act(() => settle());
    expect(bell().textContent).toBe('3');
  });

  it('applies events that arrive during the load after its answer', async () => {
    await mount({ result: { items: [], unread: 0 } });
    shell().hold('account_notifications');
    fireEvent.click(bell());
    expect(within(panel()).queryByText("Rien de nouveau pour l'instant.")).toBeNull();
    await live({ unread: 4, notification: item(9) });
    shell().release('account_notifications', { result: { items: [item(8)], unread: 3 } });
    await act(() => settle());
    expect(rows().map((row) => row.textContent?.slice(0, 10))).toEqual(['Nouvelle 9', 'Nouvelle 8']);
    expect(bell().textContent).toBe('4');
  });

  it('toasts a live item while the page has the focus', async () => {
    await mount({ result: { items: [], unread: 0 } });
    const focus = vi.spyOn(document, 'hasFocus').mockReturnValue(true);
    await live({ unread: 1, notification: item(1, { kind: 'friend_accepted', data: { display_name: 'Lina' } }) });
    focus.mockReturnValue(false);
    await live({ unread: 2, notification: item(2) });
    expect(mounted!.running.value().toasts.map((toast) => toast.text)).toEqual(["Lina a accepté ta demande d'ami"]);
  });

  it('pressing an unread friend item marks it alone and opens the friends panel', async () => {
    await mount({ result: { items: [item(3, { kind: 'friend_request', data: { display_name: 'Kanto', username: 'kanto' } }), item(2, { read: true, kind: 'friend_accepted' })], unread: 1 } });
    await press(bell());
    await press(rows()[0]!);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(mounted!.friends.getSnapshot().open).toBe(true);
    const reads = shell().calls.filter((call) => call.cmd === 'account_notifications_read');
    expect(reads.map((call) => call.args)).toEqual([{ ids: [3] }]);
    expect(bell().textContent).toBe('');
    await press(bell());
    await press(rows()[1]!);
    expect(shell().calls.filter((call) => call.cmd === 'account_notifications_read')).toHaveLength(1);
  });

  it.each([
    ['a game slug before a link', { slug: 'zebu-run', link: '/x' }, { view: 'game', slug: 'zebu-run' }, undefined],
    ['a link on the store site', { link: '/fr/pc/promo' }, { view: 'home' }, 'https://zumistore.mg/fr/pc/promo'],
    ['an absolute link', { link: 'https://example.org/a' }, { view: 'home' }, 'https://example.org/a'],
    ['a link that is not a web address', { link: 'javascript:alert(1)' }, { view: 'home' }, undefined],
  ])('pressing an item with %s', async (_, data, route, opened) => {
    await mount({ result: { items: [item(5, { read: true, data })], unread: 0 } }, { 'plugin:opener|open_url': { result: null } });
    await press(bell());
    await press(rows()[0]!);
    await act(() => settle());
    expect(mounted!.running.value().route).toEqual(route);
    const opens = () => shell().calls.filter((call) => call.cmd === 'plugin:opener|open_url').map((call) => call.args.url);
    await vi.waitFor(() => expect(opens()).toEqual(opened ? [opened] : []), { timeout: patienceMs });
  });

  it('marks everything read without ids and hides the badge at once', async () => {
    await mount({ result: { items: [item(1), item(2)], unread: 2 } });
    await press(bell());
    shell().hold('account_notifications_read');
    fireEvent.click(within(panel()).getByRole('button', { name: /Tout marquer comme lu/ }));
    expect(bell().textContent).toBe('');
    expect(rows().map((row) => row.dataset.read)).toEqual(['true', 'true']);
    expect(shell().calls.at(-1)).toEqual({ cmd: 'account_notifications_read', args: {} });
  });

  it('shuts on Escape and on a press outside', async () => {
    await mount({ result: { items: [], unread: 0 } });
    await press(bell());
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    await press(bell());
    fireEvent.mouseDown(panel());
    expect(screen.queryByRole('dialog')).not.toBeNull();
    fireEvent.mouseDown(document.body);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('gives the focus back to the bell when Escape shuts the panel from one of its items', async () => {
    await mount({ result: { items: [item(1)], unread: 1 } });
    await press(bell());
    const [row] = rows() as [HTMLElement];
    row.focus();
    fireEvent.keyDown(row, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(document.activeElement).toBe(bell());
  });
});
