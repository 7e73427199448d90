import { afterEach, describe, expect, it } from 'vitest';
import { settle, type Answers } from '../../tests/support/fakeShell';
import { quietStart, startTestStore, testCatalog, type TestStore } from '../../tests/support/store';
import { simulationTick } from './simulation';
import { emptyState, type DownloadEntry, type StoreState } from './types';

let running: TestStore;
afterEach(() => running?.stop());

const start = async (saved: Partial<StoreState> = {}, answers: Answers | null = quietStart) => {
  const onDisk = Object.keys(saved.installed ?? {}).map((slug) => ({ slug, version: '1' }));
  running = startTestStore({ saved, answers: answers && { ...quietStart, installed_games: { result: onDisk }, ...answers } });
  await settle();
  return running;
};
const texts = () => running.value().toasts.map((toast) => toast.text);
const calls = (cmd: string) => running.shell!.calls.filter((call) => call.cmd === cmd).map((call) => call.args);
const zebu: DownloadEntry = { slug: 'zebu-run', doneMb: 300, paused: true, speed: 0, totalMb: 1200, phase: 'download' };
const vanilla: DownloadEntry = { slug: 'vanilla-farm', doneMb: 0, paused: false, speed: 0 };
const installArgs = { slug: 'zebu-run', urls: ['https://cdn.example/zebu-run.zip'], size: 1_200_000_000, sha256: 'ab12', launch: 'zebu-run.exe', version: '1.2.0' };

describe('install', () => {
  it('queues a downloadable game, starts its job and toasts', async () => {
    await start({}, { install_game: { result: null } });
    running.value().install('zebu-run');
    expect(running.value().downloads).toEqual([{ ...zebu, doneMb: 0, paused: false }]);
    expect(calls('install_game')).toEqual([installArgs]);
    expect(texts()).toEqual(['Zebu Run ajouté aux téléchargements.']);
  });

  it('starts the job again for a queued game, and pauses the entry when the job is refused', async () => {
    await start({ downloads: [zebu] }, { install_game: { error: 'disk_error' } });
    running.value().togglePause('zebu-run');
    expect(running.value().downloads[0]).toMatchObject({ paused: false });
    await settle();
    expect(calls('install_game')).toEqual([installArgs]);
    expect(running.value().downloads[0]).toMatchObject({ paused: true, speed: 0, doneMb: 300 });
    expect(texts()).toHaveLength(1);
  });

  it('queues a simulated game without the native side', async () => {
    await start({}, null);
    running.value().install('vanilla-farm');
    expect(running.value().downloads).toEqual([vanilla]);
  });

  it.each([
    ['an installed game without a download entry', 'baobab'],
    ['a slug missing from the catalogue', 'gone'],
  ])('does nothing for %s', async (_, slug) => {
    await start({ installed: { baobab: { playtimeMin: 7, lastPlayed: null } } }, { install_game: { result: null } });
    running.value().install(slug);
    expect(running.value().downloads).toEqual([]);
    expect(calls('install_game')).toEqual([]);
    expect(texts()).toEqual([]);
  });
});

describe('queue', () => {
  it('pauses a running native download and flips a simulated one', async () => {
    await start({ downloads: [zebu, vanilla] }, { pause_game: { error: 'ignored' } });
    running.shell!.emit('game-progress', { slug: 'zebu-run', phase: 'download', done: 1, total: 2, speed: 3, error: null });
    running.value().togglePause('zebu-run');
    running.value().togglePause('vanilla-farm');
    running.value().togglePause('gone');
    await settle();
    expect(calls('pause_game')).toEqual([{ slug: 'zebu-run' }]);
    expect(running.value().downloads.map((entry) => [entry.paused, entry.speed])).toEqual([[true, 0], [true, 0]]);
    expect(texts()).toEqual([]);
  });

  it('keeps an entry whose cancel is refused and removes it once accepted', async () => {
    await start({ downloads: [zebu, vanilla] }, { cancel_game: [{ error: 'folder_settings_error' }, { result: null }] });
    await running.value().cancel('zebu-run');
    expect(running.value().downloads).toHaveLength(2);
    expect(texts()).toHaveLength(1);
    await running.value().cancel('zebu-run');
    await running.value().cancel('vanilla-farm');
    expect(running.value().downloads).toEqual([]);
  });

  it('moves an entry to the front', async () => {
    await start({ downloads: [zebu, vanilla] }, null);
    running.value().prioritize('vanilla-farm');
    expect(running.value().downloads.map((entry) => entry.slug)).toEqual(['vanilla-farm', 'zebu-run']);
  });
});

describe('installed games', () => {
  const installed = { baobab: { playtimeMin: 7, lastPlayed: null }, 'vanilla-farm': { playtimeMin: 2, lastPlayed: null } };

  it('launches a native game: last played today, play time unchanged', async () => {
    await start({ installed }, { launch_game: { result: null } });
    await running.value().play('baobab');
    expect(running.value().installed.baobab).toEqual({ playtimeMin: 7, lastPlayed: "Aujourd'hui" });
    expect(texts()).toEqual(['Lancement de Baobab…']);
  });

  describe('a native game the page started', () => {
    const launches = () => calls('launch_game').length;
    const exited = () => running.shell!.emit('game-exited', { slug: 'baobab', minutes: 1 });
    const alreadyRunning = 'Baobab est déjà lancé.';
    const launching = 'Lancement de Baobab…';
    const answered = { result: null };

    it.each([
      ['answered: it runs, and a press says so', [answered], false, 1, [launching, alreadyRunning]],
      ['answered, then it exited: a press launches it again', [answered], true, 2, [launching, launching]],
      ['refused: a press launches it again', [{ error: 'launch_failed' }, answered], false, 2, ["Le jeu n'a pas pu démarrer.", launching]],
    ])('takes no press while its launch is unanswered; once %s', async (_, replies, exits, launchesAfter, toasts) => {
      await start({ installed }, { launch_game: replies });
      running.shell!.hold('launch_game');
      const first = running.value().play('baobab');
      await running.value().play('baobab');
      expect(launches()).toBe(1);
      expect(texts()).toEqual([]);

      running.shell!.release('launch_game');
      await first;
      if (exits) exited();
      await running.value().play('baobab');
      expect(launches()).toBe(launchesAfter);
      expect(texts()).toEqual(toasts);
    });

    it('is free again after a refused launch or an exit heard before the answer', async () => {
      await start({ installed }, { launch_game: [{ error: 'launch_failed' }, { result: null }] });
      await running.value().play('baobab');
      running.shell!.hold('launch_game');
      const second = running.value().play('baobab');
      exited();
      running.shell!.release('launch_game');
      await second;
      await running.value().play('baobab');
      expect(launches()).toBe(3);
      expect(texts()).not.toContain(alreadyRunning);
    });
  });

  it('plays a simulated game for a minute', async () => {
    await start({ installed }, null);
    await running.value().play('vanilla-farm');
    expect(running.value().installed['vanilla-farm']).toEqual({ playtimeMin: 3, lastPlayed: "Aujourd'hui" });
  });

  it.each([
    ['launch_game', 'launch_failed', "Le jeu n'a pas pu démarrer.", (store: TestStore) => store.value().play('baobab')],
    ['uninstall_game', 'game_running', 'Le jeu est encore ouvert. Ferme-le, puis réessaie.', (store: TestStore) => store.value().uninstall('baobab')],
  ])('toasts a refused %s (%s) and changes nothing', async (cmd, error, text, act) => {
    await start({ installed }, { [cmd]: { error } });
    await act(running);
    expect(running.value().installed.baobab).toEqual(installed.baobab);
    expect(texts()).toEqual([text]);
  });

  it('uninstalls, keeping the game owned', async () => {
    await start({ installed, owned: ['baobab'] }, { uninstall_game: { result: null } });
    await running.value().uninstall('baobab');
    expect(running.value().installed).toEqual({ 'vanilla-farm': installed['vanilla-farm'] });
    expect(running.value().owned).toEqual(['baobab']);
    expect(texts()).toEqual(['Baobab a été désinstallé.']);
  });
});

describe('wishlist', () => {
  it('changes only the local list when nobody is signed in', async () => {
    await start({}, { account_wish: { result: null } });
    running.value().toggleWish('zebu-run');
    running.value().toggleWish('baobab');
    running.value().toggleWish('zebu-run');
    expect(running.value().wishlist).toEqual(['baobab']);
    expect(calls('account_wish')).toEqual([]);
  });

  it('sends the calls for one game one after the other, and keeps the local change on failure', async () => {
    running = startTestStore({
      answers: { ...quietStart, account_me: { result: { display_name: 'Rova' } }, account_library: { result: [] }, account_wishlist_sync: { result: [] }, account_wish: { error: 'api_error' } },
      hold: ['account_wish'],
    });
    await settle();
    running.value().toggleWish('zebu-run');
    running.value().toggleWish('zebu-run');
    await settle();
    expect(running.shell!.heldCount('account_wish')).toBe(1);
    running.shell!.release('account_wish', { result: null }, true);
    await settle();
    expect(running.shell!.heldCount('account_wish')).toBe(1);
    running.shell!.release('account_wish');
    await settle();
    expect(calls('account_wish')).toEqual([{ slug: 'zebu-run', on: true }, { slug: 'zebu-run', on: false }]);
    expect(running.value().wishlist).toEqual([]);
    expect(running.value().toasts).toHaveLength(1);
  });
});

describe('toasts', () => {
  it('each disappears 3500 ms after its own creation', async () => {
    await start({}, null);
    running.value().toast('un');
    running.timers.advance(1000);
    running.value().toast('deux', 'success');
    expect(running.value().toasts.map((toast) => [toast.text, toast.tone])).toEqual([['un', 'info'], ['deux', 'success']]);
    running.timers.advance(2500);
    expect(texts()).toEqual(['deux']);
    running.timers.advance(1000);
    expect(texts()).toEqual([]);
  });
});

describe('simulation', () => {
  it('advances the first running simulated entry every 500 ms and installs it at its size', async () => {
    running = startTestStore({
      answers: null,
      random: () => 0.25,
      saved: { downloads: [{ ...zebu, paused: false }, { slug: 'lemur-jump', doneMb: 0, paused: false, speed: 9 }, vanilla] },
    });
    running.timers.advance(499);
    expect(running.value().downloads[1]!.doneMb).toBe(0);
    running.timers.advance(1);
    // 2.5 MB/s: 75 MB per tick; the other simulated entry stops showing a speed.
    expect(running.value().downloads.slice(1)).toEqual([
      { slug: 'lemur-jump', doneMb: 75, paused: false, speed: 2.5 },
      { ...vanilla, speed: 0 },
    ]);
    running.timers.advance(500);
    expect(running.value().downloads.map((entry) => entry.slug)).toEqual(['zebu-run', 'vanilla-farm']);
    expect(running.value().installed['lemur-jump']).toEqual({ playtimeMin: 0, lastPlayed: null });
    expect(running.value().toasts.map((toast) => [toast.text, toast.tone])).toEqual([['Lemur Jump est installé, prêt à jouer.', 'success']]);
    running.timers.advance(500);
    expect(running.value().downloads[1]).toMatchObject({ doneMb: 75 });
  });

  it('passes over an entry whose game left the catalogue', () => {
    const state = { ...emptyState(), downloads: [{ slug: 'gone', doneMb: 0, paused: false, speed: 0 }] };
    expect(simulationTick(state, testCatalog().snapshot(), () => 0)).toBeNull();
  });
});
