import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell, settle, type FakeShell } from '../../tests/support/fakeShell';
import { friendsRoutes, memoryStorage, overview, person } from '../../tests/support/friends';
import { createFriendsStore, friendsOpenKey } from './friendsStore';

let shell: FakeShell | undefined;
afterEach(() => shell?.uninstall());

const lina = person('lina');
const tojo = person('tojo');
const answers = () => ({
  friends_api: friendsRoutes({
    'GET /api/v1/me/friends/suggestions': { result: [person('haja', { relation: 'none', mutual: 2 })] },
    'GET /api/v1/me/friends': { result: overview({ friends: [lina] }) },
  }),
});

const paths = () => shell!.calls.filter((call) => call.cmd === 'friends_api').map((call) => `${String(call.args.method)} ${String(call.args.path)}`);

describe('the friends store', () => {
  it('reads and saves the open flag; opening reloads with the suggestions', async () => {
    shell = installFakeShell(answers());
    const storage = memoryStorage({ [friendsOpenKey]: '1' });
    expect(createFriendsStore({ storage: memoryStorage({ [friendsOpenKey]: 'true' }) }).getSnapshot().open).toBe(false);
    const friends = createFriendsStore({ storage });
    expect(friends.getSnapshot().open).toBe(true);
    friends.setOpen(false);
    expect(storage.getItem(friendsOpenKey)).toBe('0');
    friends.setOpen(true);
    await settle();
    expect(storage.getItem(friendsOpenKey)).toBe('1');
    expect(paths()).toEqual(['GET /api/v1/me/friends', 'GET /api/v1/me/friends/suggestions']);
    expect(friends.getSnapshot().data?.friends).toEqual([lina]);
    expect(friends.getSnapshot().suggestions.map((p) => p.username)).toEqual(['haja']);
  });

  it('asks no suggestions while shut, and a refused storage only keeps the flag in memory', async () => {
    shell = installFakeShell(answers());
    const refusing = memoryStorage();
    refusing.setItem = () => {
      throw new Error('quota');
    };
    const friends = createFriendsStore({ storage: refusing });
    await friends.refresh();
    expect(paths()).toEqual(['GET /api/v1/me/friends']);
    friends.setOpen(true);
    expect(friends.getSnapshot().open).toBe(true);
    await settle();
  });

  it('shares a running refresh and queues one follow-up that every later caller waits for', async () => {
    shell = installFakeShell(answers());
    shell.hold('friends_api');
    const friends = createFriendsStore({ storage: memoryStorage() });
    const first = friends.refresh();
    const second = friends.refresh();
    const third = friends.refresh();
    expect(second).toBe(third);
    expect(shell.heldCount('friends_api')).toBe(1);
    shell.answer('friends_api', { result: overview({ friends: [lina, tojo] }) });
    let secondDone = false;
    void second.then(() => (secondDone = true));
    shell.release('friends_api', { result: overview({ friends: [lina] }) }, true);
    await first;
    await settle();
    expect(secondDone).toBe(false);
    expect(friends.getSnapshot().data?.friends).toEqual([lina]);
    expect(shell.heldCount('friends_api')).toBe(1);
    shell.release('friends_api');
    await second;
    expect(friends.getSnapshot().data?.friends).toEqual([lina, tojo]);
    expect(paths()).toHaveLength(2);
  });

  it('drops the answer of a refresh still running at sign-out, and clears the lists', async () => {
    shell = installFakeShell(answers());
    const friends = createFriendsStore({ storage: memoryStorage() });
    const stop = friends.syncSession('u-1');
    await settle();
    expect(friends.getSnapshot().data?.friends).toEqual([lina]);
    shell.hold('friends_api');
    shell.emit('friends', null);
    expect(shell.heldCount('friends_api')).toBe(1);
    stop();
    expect(friends.getSnapshot().data).toBeNull();
    shell.release('friends_api');
    await settle();
    expect(friends.getSnapshot().data).toBeNull();
    expect(shell.subscriptions()).toEqual([]);
    shell.emit('friends', null);
    expect(paths()).toHaveLength(2);
  });

  it('a new session does not wait for the old one, and keeps its own answer', async () => {
    shell = installFakeShell(answers());
    shell.hold('friends_api');
    const friends = createFriendsStore({ storage: memoryStorage() });
    friends.syncSession('u-1')();
    friends.syncSession('u-2');
    expect(shell.heldCount('friends_api')).toBe(2);
    shell.release('friends_api', { result: overview({ friends: [tojo] }) }, true);
    shell.release('friends_api', { result: overview({ friends: [lina] }) });
    await settle();
    expect(friends.getSnapshot().data?.friends).toEqual([lina]);
  });

  it('runs one request at a time per person; the marks end with the session and an old request clears no new mark', async () => {
    shell = installFakeShell(answers());
    const friends = createFriendsStore({ storage: memoryStorage() });
    const busy = () => [...friends.getSnapshot().busy];
    const held = () => {
      let finish!: () => void;
      const task = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)));
      return { task, finish: () => finish() };
    };
    const stop = friends.syncSession('u-1');
    const old = held();
    const again = held();
    void friends.runFor('lina', old.task);
    void friends.runFor('lina', again.task);
    void friends.runFor('tojo', async () => {});
    expect([old.task, again.task].map((task) => task.mock.calls.length)).toEqual([1, 0]);
    expect(busy()).toEqual(['lina', 'tojo']);
    await settle();
    expect(busy()).toEqual(['lina']);
    stop();
    expect(busy()).toEqual([]);
    friends.syncSession('u-2');
    const fresh = held();
    void friends.runFor('lina', fresh.task);
    expect(fresh.task).toHaveBeenCalledOnce();
    old.finish();
    await settle();
    expect(busy()).toEqual(['lina']);
    fresh.finish();
    await settle();
    expect(busy()).toEqual([]);
  });

  it('reloads on every "friends" event and keeps the lists when a reload fails', async () => {
    shell = installFakeShell(answers());
    const friends = createFriendsStore({ storage: memoryStorage() });
    friends.syncSession('u-1');
    await settle();
    shell.answer('friends_api', { error: 'api_unreachable' });
    shell.emit('friends', null);
    await settle();
    expect(paths()).toHaveLength(2);
    expect(friends.getSnapshot().data?.friends).toEqual([lina]);
  });

  it('stays empty when the first load fails or the answer is not an overview', async () => {
    for (const reply of [{ error: 'api_unreachable' }, { result: { friends: [] } }]) {
      shell = installFakeShell({ friends_api: reply });
      const friends = createFriendsStore({ storage: memoryStorage() });
      await friends.refresh();
      expect(friends.getSnapshot().data).toBeNull();
      shell.uninstall();
    }
    shell = undefined;
  });

  it('does nothing outside the shell', async () => {
    const friends = createFriendsStore({ storage: memoryStorage() });
    friends.syncSession('u-1');
    await friends.refresh();
    expect(friends.getSnapshot().data).toBeNull();
  });
});
