import { afterEach, describe, expect, it, vi } from 'vitest';
import { commandNames, settle, type Answers } from '../../tests/support/fakeShell';
import { quietStart, startTestStore, testGames, type TestStore } from '../../tests/support/store';
import { summary } from '../../tests/support/summary';
import { testUser } from '../../tests/support/user';
import type { DownloadEntry } from './types';

let running: TestStore;
afterEach(() => {
  running?.stop();
  vi.restoreAllMocks();
});

const start = (options: Parameters<typeof startTestStore>[0] = {}) => (running = startTestStore(options));
const texts = () => running.value().toasts.map((toast) => toast.text);
const calls = (cmd: string) => running.shell!.calls.filter((call) => call.cmd === cmd);

const user = testUser;
const wishes = (...slugs: string[]) => ({ result: slugs.map((slug) => ({ slug, added_at: '2026-01-01' })) });
const signedIn: Answers = {
  ...quietStart,
  account_me: { result: user() },
  account_library: { result: [] },
  account_wishlist_sync: wishes(),
  notifications_reconnect: { result: null },
};
const zebuDownload: DownloadEntry = { slug: 'zebu-run', doneMb: 0, paused: false, speed: 0, totalMb: 1200, phase: 'download' };

describe('start inside the shell', () => {
  it('subscribes to game events, syncs installed games and fetches the user with library and wishlist', async () => {
    start({
      saved: { wishlist: ['baobab'], installed: { 'zebu-run': { playtimeMin: 10, lastPlayed: null } } },
      answers: {
        ...signedIn,
        installed_games: { result: [{ slug: 'zebu-run', version: '1' }] },
        account_library: {
          result: [
            { slug: 'zebu-run', title: 'Z', price_paid_mga: 0, acquired_at: '', playtime_minutes: 90, last_played_at: null },
            { slug: 'unknown', title: 'U', price_paid_mga: 0, acquired_at: '', last_played_at: null },
          ],
        },
        account_wishlist_sync: wishes('vanilla-farm', 'gone', 'zebu-run'),
      },
    });
    await settle();
    expect(running.shell!.subscriptions().map((sub) => sub.event)).toEqual(['game-progress', 'game-exited']);
    expect(calls('account_wishlist_sync')[0]!.args).toEqual({ slugs: [] });
    const { user: signedUser, owned, installed, wishlist } = running.value();
    expect(signedUser?.display_name).toBe('Rova');
    expect({ owned, installed, wishlist }).toEqual({
      owned: ['zebu-run'],
      installed: { 'zebu-run': { playtimeMin: 90, lastPlayed: null } },
      wishlist: ['vanilla-farm', 'zebu-run'],
    });
    running.stopStore();
    await settle();
    expect(running.shell!.subscriptions()).toEqual([]);
  });

  it('sends nothing outside the shell and nobody is signed in', () => {
    start({ answers: null });
    expect(running.value().user).toBeNull();
  });

  it('ignores a failing account_me and toasts a failing installed sync', async () => {
    start({ answers: { installed_games: { error: 'folder_settings_error' }, account_me: { error: 'api_unreachable' } } });
    await settle();
    expect(running.value().user).toBeNull();
    expect(texts()).toHaveLength(1);
  });
});

describe('library and wishlist sync failures', () => {
  // Each row: the command that fails, its failure, and the toasts that follow at start and at sign-in.
  it.each([
    ['account_library', 'api_unreachable', []],
    ['account_library', 'api_error', ['Le serveur a rencontré un problème. Réessaie dans un instant.']],
    ['account_wishlist_sync', 'api_unreachable', []],
    ['account_wishlist_sync', 'unauthorized', ['Ta session a expiré. Reconnecte-toi.']],
  ])('%s failing with %s toasts %j', async (cmd, code, toasts) => {
    start({ answers: { ...signedIn, account_logout: { result: null }, account_login: { result: user() }, [cmd]: { error: code } } });
    await settle();
    expect(texts()).toEqual(toasts);

    await running.value().signOut();
    await running.value().signIn('rova@example.mg', 'secret12');
    await settle();
    expect(texts()).toEqual([...toasts, 'Tu es déconnecté.', 'Bienvenue, Rova !', ...toasts]);
  });
});

describe('installed sync', () => {
  it('installs and owns downloadable games on disk, uninstalls the others, leaves simulated games, toasts new ones', async () => {
    start({
      saved: {
        installed: {
          baobab: { playtimeMin: 3, lastPlayed: null },
          'vanilla-farm': { playtimeMin: 1, lastPlayed: null },
        },
      },
      answers: { ...quietStart, installed_games: { result: [{ slug: 'zebu-run', version: '1' }, { slug: 'vanilla-farm', version: '1' }] } },
    });
    await settle();
    expect(running.value().installed).toEqual({
      'zebu-run': { playtimeMin: 0, lastPlayed: null },
      'vanilla-farm': { playtimeMin: 1, lastPlayed: null },
    });
    expect(running.value().owned).toEqual(['zebu-run']);
    expect(texts()).toEqual(['Zebu Run est installé, prêt à jouer.']);
  });

  it('runs again when the catalogue is replaced, and counts the replacement', async () => {
    start();
    await settle();
    running.catalog.apply([...testGames, summary({ slug: 'nosy-be' })]);
    await settle();
    expect(running.value().catalogVersion).toBe(1);
    expect(running.value().catalog.games).toHaveLength(testGames.length + 1);
    expect(calls('installed_games')).toHaveLength(2);
  });

  it.each([
    ['an installed progress', 'installed', 'zebu-run', {}],
    ['an uninstall', 'uninstall', 'zebu-run', { 'zebu-run': { playtimeMin: 0, lastPlayed: null } }],
  ])('drops its stale answer for a slug settled by %s after it was asked', async (_, settleBy, slug, savedInstalled) => {
    start({ saved: { installed: savedInstalled }, answers: { ...quietStart, uninstall_game: { result: null } } });
    await settle();
    running.shell!.hold('installed_games');
    running.catalog.apply([...testGames, summary({ slug: 'nosy-be' })]);
    if (settleBy === 'installed') {
      running.shell!.emit('game-progress', { slug, phase: 'installed', done: 1, total: 1, speed: 0, error: null });
      running.shell!.release('installed_games', { result: [] });
    } else {
      await running.value().uninstall(slug);
      running.shell!.release('installed_games', { result: [{ slug, version: '1' }] });
    }
    await settle();
    expect(Object.keys(running.value().installed)).toEqual(settleBy === 'installed' ? [slug] : []);
  });
});

describe('game events', () => {
  it('toasts an error progress and pauses the entry; adds exited minutes', async () => {
    start({ saved: { downloads: [zebuDownload], installed: { 'vanilla-farm': { playtimeMin: 2, lastPlayed: null } } } });
    await settle();
    running.shell!.emit('game-progress', { slug: 'zebu-run', phase: 'error', done: 0, total: 1, speed: 0, error: 'network_error' });
    running.shell!.emit('game-exited', { slug: 'vanilla-farm', minutes: 4 });
    expect(texts()).toEqual([
      "Connexion perdue pendant le téléchargement. Clique sur Reprendre : il repartira là où il s'est arrêté.",
    ]);
    expect(running.value().downloads[0]).toMatchObject({ paused: true, speed: 0 });
    expect(running.value().installed['vanilla-farm']!.playtimeMin).toBe(6);
  });

  it('raises no installed toast when an installed game is installed again, and resets it', async () => {
    start({ saved: { installed: { 'zebu-run': { playtimeMin: 9, lastPlayed: 'x' } } }, answers: { ...quietStart, installed_games: { result: [{ slug: 'zebu-run', version: '1' }] } } });
    await settle();
    running.shell!.emit('game-progress', { slug: 'zebu-run', phase: 'installed', done: 1, total: 1, speed: 0, error: null });
    expect(running.value().installed['zebu-run']).toEqual({ playtimeMin: 0, lastPlayed: null });
    expect(texts()).toEqual([]);
  });
});

describe('acquisition and sign-in', () => {
  it('opens the sign-in dialog for a game asked before signing in, then acquires it after the welcome', async () => {
    start({ answers: { ...signedIn, account_me: { result: null }, account_login: { result: user() }, account_acquire: { result: user('Rova', 35_000) }, install_game: { result: null } } });
    await settle();
    await running.value().get('zebu-run');
    expect(running.value().authOpen).toBe('login');
    await running.value().signIn('rova@example.mg', 'secret12');
    expect(running.value().authOpen).toBeNull();
    expect(texts()).toEqual(['Bienvenue, Rova !']);
    expect(calls('account_acquire')).toEqual([]);
    running.timers.advance(0);
    await settle();
    expect(commandNames(running.shell!).filter((cmd) => cmd.startsWith('account_') || cmd.endsWith('_game') || cmd === 'notifications_reconnect')).toEqual([
      'account_me', 'account_login', 'account_library', 'account_wishlist_sync', 'notifications_reconnect', 'account_acquire', 'install_game',
    ]);
    expect(running.value().user?.balance_mga).toBe(35_000);
    expect(running.value().owned).toEqual(['zebu-run']);
    expect(running.value().downloads).toEqual([zebuDownload]);
  });

  it('sends the wishes made while signed out with the sign-in, and takes the answer as the wishlist', async () => {
    start({
      answers: { ...signedIn, account_me: { result: null }, account_login: { result: user() }, account_wishlist_sync: wishes('vanilla-farm', 'baobab', 'zebu-run') },
      saved: { wishlist: ['baobab'] },
    });
    await settle();
    running.value().toggleWish('zebu-run');
    await running.value().signIn('rova@example.mg', 'secret12');
    await settle();
    expect(calls('account_wishlist_sync').map((call) => call.args)).toEqual([{ slugs: ['baobab', 'zebu-run'] }]);
    expect(calls('account_wish')).toEqual([]);
    expect(running.value().wishlist).toEqual(['vanilla-farm', 'baobab', 'zebu-run']);
  });

  it('forgets the waiting game when the dialog is closed', async () => {
    start({ answers: { ...signedIn, account_me: { result: null }, account_login: { result: user() } } });
    await settle();
    await running.value().get('zebu-run');
    running.value().closeAuth();
    await running.value().signIn('rova@example.mg', 'secret12');
    running.timers.advance(0);
    await settle();
    expect(calls('account_acquire')).toEqual([]);
  });

  it('rejects a failed sign-in with the bare code and changes nothing', async () => {
    start({ answers: { ...quietStart, account_login: { error: 'invalid_credentials' } } });
    running.value().openAuth();
    await expect(running.value().signIn('a@b.mg', 'x')).rejects.toBe('invalid_credentials');
    expect(running.value().authOpen).toBe('login');
    expect(running.value().user).toBeNull();
  });

  it('signs out in the page and waits for a sign-in when the purchase is unauthorized', async () => {
    start({ answers: { ...signedIn, account_acquire: { error: 'unauthorized' } }, saved: { owned: ['baobab'] } });
    await settle();
    await running.value().get('zebu-run');
    expect(running.value().user).toBeNull();
    expect(running.value().authOpen).toBe('login');
    expect(running.value().owned).toEqual(['baobab']);
  });

  it('appends a purchase once, takes it off the wishlist and installs a game owned before as well', async () => {
    start({ answers: { ...signedIn, account_acquire: { result: user('Rova', 1) }, install_game: { result: null }, account_wishlist_sync: wishes('zebu-run') }, saved: { owned: ['baobab'] } });
    await settle();
    await running.value().get('zebu-run');
    await running.value().get('baobab');
    await settle();
    expect(running.value().owned).toEqual(['baobab', 'zebu-run']);
    expect(running.value().wishlist).toEqual([]);
    expect(running.value().downloads.map((entry) => entry.slug)).toEqual(['zebu-run', 'baobab']);
  });

  it.each([
    ['a game the page simulates', 'vanilla-farm'],
    ['a slug missing from the catalogue', 'gone'],
  ])('does nothing for %s', async (_, slug) => {
    start({ answers: signedIn });
    await settle();
    await running.value().get(slug);
    expect(calls('account_acquire')).toEqual([]);
    expect(running.value().authOpen).toBeNull();
  });

  it('sends one purchase while one for the same game is pending, and toasts a failure', async () => {
    start({ answers: { ...signedIn, account_acquire: { error: 'insufficient_balance' } } });
    await settle();
    running.shell!.hold('account_acquire');
    const first = running.value().get('zebu-run');
    await running.value().get('zebu-run');
    expect(running.shell!.heldCount('account_acquire')).toBe(1);
    running.shell!.release('account_acquire');
    await first;
    expect(texts()).toHaveLength(1);
  });
});

describe('sign-out and late answers', () => {
  it('keeps installed downloadable games and every simulated game owned, and empties the wishlist', async () => {
    start({
      answers: { ...signedIn, account_logout: { result: null }, installed_games: { result: [{ slug: 'zebu-run', version: '1' }] } },
      saved: { owned: ['zebu-run', 'baobab', 'vanilla-farm'], installed: { 'zebu-run': { playtimeMin: 1, lastPlayed: null } }, downloads: [zebuDownload], wishlist: ['baobab'] },
    });
    await settle();
    await running.value().signOut();
    const { user: after, owned, wishlist, downloads } = running.value();
    expect({ after, owned, wishlist, downloads: downloads.length }).toEqual({ after: null, owned: ['zebu-run', 'vanilla-farm'], wishlist: [], downloads: 1 });
    expect(texts().at(-1)).toBe('Tu es déconnecté.');
    expect(commandNames(running.shell!).slice(-2)).toEqual(['account_logout', 'notifications_reconnect']);
  });

  it('drops an account_me answer that arrives after a sign-in through the dialog', async () => {
    start({ answers: { ...signedIn, account_login: { result: user('Hery') } }, hold: ['account_me'] });
    await settle();
    await running.value().signIn('hery@example.mg', 'secret12');
    running.shell!.release('account_me');
    await settle();
    expect(running.value().user?.display_name).toBe('Hery');
    expect(calls('account_library')).toHaveLength(1);
  });

  it('drops library and wishlist answers that arrive after a sign-out, and never sends the old wishlist to the next account', async () => {
    start({ answers: { ...signedIn, account_logout: { result: null }, account_login: { result: user('Hery') } }, saved: { wishlist: ['baobab'] } });
    running.shell!.hold('account_library');
    running.shell!.hold('account_wishlist_sync');
    await settle();
    await running.value().signOut();
    running.shell!.release('account_library', { result: [{ slug: 'zebu-run', title: '', price_paid_mga: 0, acquired_at: '', last_played_at: null }] });
    running.shell!.release('account_wishlist_sync', wishes('baobab', 'zebu-run'));
    await settle();
    expect(running.value().owned).toEqual([]);
    expect(running.value().wishlist).toEqual([]);
    await running.value().signIn('hery@example.mg', 'secret12');
    expect(calls('account_wishlist_sync').at(-1)!.args).toEqual({ slugs: [] });
  });
});
