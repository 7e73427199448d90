import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeShell, type Answers, type FakeShell } from '../../tests/support/fakeShell';
import { invoke, isInShell, listen, type EventRecord } from './native';
import { closeWindow, isWindowMaximized, minimizeWindow, onWindowResized, toggleMaximizeWindow } from './window';

let shell: FakeShell | undefined;
const inShell = (answers: Answers = {}) => (shell = installFakeShell(answers));
afterEach(() => {
  shell?.uninstall();
  shell = undefined;
});

describe('outside the shell', () => {
  it('is not in the shell, and every call rejects with an exception object', async () => {
    expect(isInShell()).toBe(false);
    await expect(invoke('api_base')).rejects.toBeInstanceOf(Error);
    await expect(listen('friends', () => {})).rejects.toBeInstanceOf(Error);
  });
});

describe('invoke', () => {
  it('sends the name and the argument object, an empty one when omitted', async () => {
    const fake = inShell({ list_games: { result: [] }, pause_game: { result: null } });
    expect(isInShell()).toBe(true);
    await expect(invoke('list_games')).resolves.toEqual([]);
    await invoke('pause_game', { slug: 'zebu' });
    expect(fake.calls).toEqual([
      { cmd: 'list_games', args: {} },
      { cmd: 'pause_game', args: { slug: 'zebu' } },
    ]);
  });

  it('rejects with the bare failure value', async () => {
    inShell({ account_me: { error: 'api_unreachable' } });
    await expect(invoke('account_me')).rejects.toBe('api_unreachable');
  });
});

describe('listen', () => {
  it.each([
    ['no target', undefined, { kind: 'Any' }],
    ['a label', 'main', { kind: 'AnyLabel', label: 'main' }],
    ['a target record', { kind: 'Window', label: 'main' } as const, { kind: 'Window', label: 'main' }],
  ])('subscribes with %s', async (_, target, sent) => {
    const fake = inShell();
    await listen('friends', () => {}, target);
    expect(fake.calls).toEqual([
      { cmd: 'plugin:event|listen', args: { event: 'friends', target: sent, handler: 1 } },
    ]);
  });

  it('delivers event records until unlistened', async () => {
    const fake = inShell();
    const heard: EventRecord<unknown>[] = [];
    const unlisten = await listen('game-progress', (record) => heard.push(record));
    fake.emit('game-progress', { slug: 'zebu', phase: 'download' });
    fake.emit('game-exited', { slug: 'zebu', minutes: 3 });
    expect(heard).toEqual([{ event: 'game-progress', id: 1, payload: { slug: 'zebu', phase: 'download' } }]);

    await unlisten();
    fake.emit('game-progress', { slug: 'zebu' });
    expect(heard).toHaveLength(1);
    expect(fake.calls.at(-1)).toEqual({ cmd: 'plugin:event|unlisten', args: { event: 'game-progress', eventId: 1 } });
    expect(fake.subscriptions()).toEqual([]);
    expect(fake.callbackCount()).toBe(0);
  });

  it('drops its handler when the shell refuses the subscription', async () => {
    const fake = inShell({ 'plugin:event|listen': { error: 'non autorisé' } });
    await expect(listen('friends', () => {})).rejects.toBe('non autorisé');
    expect(fake.callbackCount()).toBe(0);
  });
});

describe('window commands', () => {
  it.each([
    ['minimize', minimizeWindow],
    ['toggle_maximize', toggleMaximizeWindow],
    ['close', closeWindow],
  ] as const)('%s names the page window', async (name, command) => {
    const fake = inShell({ [`plugin:window|${name}`]: { result: null } });
    await command();
    expect(fake.calls).toEqual([{ cmd: `plugin:window|${name}`, args: { label: 'main' } }]);
  });

  it('asks whether the window is maximized and follows its resizes', async () => {
    const fake = inShell({ 'plugin:window|is_maximized': { result: true } });
    await expect(isWindowMaximized()).resolves.toBe(true);
    const onResize = vi.fn();
    await onWindowResized(onResize);
    expect(fake.subscriptions()).toEqual([
      { event: 'zumi://resize', target: { kind: 'Window', label: 'main' }, handler: 1 },
    ]);
    fake.emit('zumi://resize', { width: 1200, height: 800 });
    expect(onResize).toHaveBeenCalledOnce();
  });
});

describe('getApiBase', () => {
  beforeEach(() => vi.resetModules());
  const load = async () => (await import('./apiBase')).getApiBase;

  it('asks the native side once and shares the answer', async () => {
    const fake = inShell({ api_base: { result: 'http://127.0.0.1:9000' } });
    const getApiBase = await load();
    const [first, second] = await Promise.all([getApiBase(), getApiBase()]);
    expect([first, second, await getApiBase()]).toEqual(Array(3).fill('http://127.0.0.1:9000'));
    expect(fake.calls.filter((call) => call.cmd === 'api_base')).toHaveLength(1);
  });

  it('keeps the default for the page life when the call fails', async () => {
    const fake = inShell({ api_base: { error: 'api_error' } });
    const getApiBase = await load();
    await expect(getApiBase()).resolves.toBe('https://api.zumistore.mg');
    await expect(getApiBase()).resolves.toBe('https://api.zumistore.mg');
    expect(fake.calls).toHaveLength(1);
  });

  it('gives the default at once outside the shell', async () => {
    const getApiBase = await load();
    await expect(getApiBase()).resolves.toBe('https://api.zumistore.mg');
  });
});

describe('the command map', () => {
  it('refuses wrong names and arguments at compile time', () => {
    const unchecked = () => {
      // @ts-expect-error: no such command
      void invoke('list_game');
      // @ts-expect-error: a slug is required
      void invoke('pause_game');
      // @ts-expect-error: the slug is a text
      void invoke('pause_game', { slug: 3 });
      // @ts-expect-error: camelCase on the page's side
      void invoke('account_register', { email: '', password: '', display_name: '' });
    };
    expect(unchecked).toBeTypeOf('function');
  });
});

describe('window commands outside the shell', () => {
  it.each([minimizeWindow, toggleMaximizeWindow, closeWindow, isWindowMaximized, () => onWindowResized(() => {})])(
    'reject instead of throwing (%#)',
    async (command) => {
      let promise: Promise<unknown> | undefined;
      expect(() => (promise = command())).not.toThrow();
      await expect(promise).rejects.toBeInstanceOf(Error);
    },
  );
});
