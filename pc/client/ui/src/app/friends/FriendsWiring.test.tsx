// The friends toggle, the bell and the panel in the frame: present while signed in only.
import { act, cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { settle } from '../../../tests/support/fakeShell';
import {
  friendsRoutes,
  memoryStorage,
  overview,
  person,
  renderWithFriends,
  signedInStart,
  type RenderedWithFriends,
} from '../../../tests/support/friends';
import { friendsOpenKey } from '../../friends/friendsStore';
import { AppBody } from '../AppBody';
import { TitleBar } from '../titlebar/TitleBar';

let mounted: RenderedWithFriends | undefined;
afterEach(() => {
  cleanup();
  mounted?.running.stop();
});

const requests = Array.from({ length: 120 }, (_, index) => person(`joueur${index}`));

async function mount(open: boolean, incoming = [person('kanto')]) {
  mounted = renderWithFriends(
    <>
      <TitleBar />
      <AppBody />
    </>,
    {
      storage: memoryStorage({ [friendsOpenKey]: open ? '1' : '0' }),
      answers: {
        ...signedInStart(),
        account_logout: { result: null },
        notifications_reconnect: { result: null },
        account_notifications: { result: { items: [], unread: 0 } },
        friends_api: friendsRoutes({
          'GET /api/v1/me/friends/suggestions': { result: [] },
          'GET /api/v1/me/friends/invite': { result: { code: 'abc' } },
          'GET /api/v1/me/friends': { result: overview({ incoming }) },
          'POST /api/v1/me/friends/kanto/accept': { result: { relation: 'friend' } },
        }),
      },
    },
  );
  await act(() => settle(10));
}

const toggle = () => screen.queryByRole('button', { name: 'Amis' });
const panel = () => screen.queryByRole('complementary', { name: 'Amis' });
const inviteAsks = () =>
  mounted!.running.shell!.calls.filter((call) => call.args.path === '/api/v1/me/friends/invite').length;

describe('the friends widgets in the frame', () => {
  it('counts every request on the toggle, without a cap', async () => {
    await mount(false, requests);
    expect(toggle()!.textContent).toBe('120');
  });

  it('opens and shuts the panel; a new opening asks for the invitation link again', async () => {
    await mount(false);
    expect(toggle()!.textContent).toBe('1');
    expect(toggle()!.getAttribute('aria-pressed')).toBe('false');
    expect(panel()).toBeNull();
    // The toggle names the panel it controls only while the panel is there.
    expect(toggle()!.hasAttribute('aria-controls')).toBe(false);
    fireEvent.click(toggle()!);
    await act(() => settle(10));
    expect(panel()).not.toBeNull();
    expect(toggle()!.getAttribute('aria-pressed')).toBe('true');
    expect(document.getElementById(toggle()!.getAttribute('aria-controls')!)).toBe(panel());
    fireEvent.click(screen.getByRole('button', { name: /Inviter avec un lien/ }));
    await act(() => settle(10));
    fireEvent.click(screen.getByRole('button', { name: 'Fermer le panneau Amis' }));
    expect(panel()).toBeNull();
    fireEvent.click(toggle()!);
    fireEvent.click(screen.getByRole('button', { name: /Inviter avec un lien/ }));
    await act(() => settle(10));
    expect(inviteAsks()).toBe(2);
  });

  it('keeps a request under way through the panel shut and opened again: a second press sends nothing', async () => {
    await mount(true);
    const shell = mounted!.running.shell!;
    const accept = () => screen.getByRole('button', { name: 'Accepter' });
    const accepts = () => shell.calls.filter((call) => call.args.path === '/api/v1/me/friends/kanto/accept').length;
    shell.hold('friends_api');
    fireEvent.click(accept());
    fireEvent.click(screen.getByRole('button', { name: 'Fermer le panneau Amis' }));
    expect(panel()).toBeNull();
    fireEvent.click(toggle()!);
    expect(accept().getAttribute('aria-busy')).toBe('true');
    fireEvent.click(accept());
    expect(accepts()).toBe(1);
    while (shell.heldCount('friends_api') > 0) {
      shell.release('friends_api');
      await act(() => settle(10));
    }
    expect(accept().getAttribute('aria-busy')).toBeNull();
    expect(accepts()).toBe(1);
  });

  it('signing out removes the toggle, the bell and the panel at once; the panel is open again at the next sign-in', async () => {
    await mount(true);
    expect(panel()).not.toBeNull();
    expect(screen.getByRole('button', { name: 'Notifications' })).toBeTruthy();
    await act(() => mounted!.running.value().signOut());
    expect(toggle()).toBeNull();
    expect(panel()).toBeNull();
    expect(screen.queryByRole('button', { name: 'Notifications' })).toBeNull();
    expect(mounted!.friends.getSnapshot()).toMatchObject({ open: true, data: null });
    mounted!.running.shell!.answer('account_login', { result: signedInStart().account_me.result });
    await act(() => mounted!.running.value().signIn('ravo@zumi.test', 'x'));
    await act(() => settle(10));
    expect(panel()).not.toBeNull();
    expect(mounted!.friends.getSnapshot().data?.incoming).toHaveLength(1);
  });
});
