// A store over a small catalogue, the fake shell and hand-driven timers, for unit tests of the
// store and of every view.
import { createCatalog, type Catalog } from '../../src/catalog/catalog';
import type { GameSummary } from '../../src/catalog/gameSummary';
import { longestTimerMs, type Timers } from '../../src/lib/timers';
import { createStore, type Store, type StoreValue } from '../../src/store/createStore';
import { storeStateKey } from '../../src/store/persistence';
import type { StoreState } from '../../src/store/types';
import { installFakeShell, type Answers, type FakeShell } from './fakeShell';
import { summary } from './summary';

/**
 * Timers that run only when the test advances them. A delay the engine's timers would not hold
 * (negative, not a number, or above `longestTimerMs`: the engine runs those at once) throws.
 */
export interface ManualTimers extends Timers {
  /** Moves the clock on by `ms`, running every timer that falls due, in order. */
  advance(ms: number): void;
  /** How many timers wait to run. */
  pending(): number;
}

/** Where the hand-driven clock starts. */
export const testClockStart = 1_700_000_000_000;

interface Timer {
  at: number;
  run: () => void;
  every?: number;
}

function held(ms: number): number {
  if (!(ms >= 0 && ms <= longestTimerMs)) throw new RangeError(`A timer of ${ms} ms: the engine holds 0 to ${longestTimerMs} ms.`);
  return ms;
}

export function manualTimers(start = testClockStart): ManualTimers {
  let now = start;
  let nextId = 1;
  const due = new Map<number, Timer>();
  const timers: ManualTimers = {
    now: () => now,
    setTimeout(run, ms) {
      const id = nextId++;
      due.set(id, { at: now + held(ms), run });
      return id;
    },
    setInterval(run, ms) {
      const id = nextId++;
      due.set(id, { at: now + held(ms), run, every: ms });
      return id;
    },
    clearTimeout: (id) => due.delete(id as number),
    clearInterval: (id) => due.delete(id as number),
    pending: () => due.size,
    advance(ms) {
      const end = now + ms;
      for (;;) {
        // The earliest due, the first set among equals (the map keeps the order they were set in).
        let next: [number, Timer] | undefined;
        for (const entry of due) if (entry[1].at <= end && (!next || entry[1].at < next[1].at)) next = entry;
        if (!next) break;
        const [id, timer] = next;
        now = timer.at;
        if (timer.every) timer.at += timer.every;
        else due.delete(id);
        timer.run();
      }
      now = end;
    },
  };
  return timers;
}

const download = (slug: string, size: number) => ({
  url: `https://cdn.example/${slug}.zip`,
  size,
  sha256: 'ab12',
  installed_size: size * 2,
  launch: `${slug}.exe`,
  mirrors: [],
});

/** Two downloadable games and two that the page simulates (sizes 3000 and 100 MB). */
export const testGames: GameSummary[] = [
  summary({ slug: 'zebu-run', title: 'Zebu Run', download: download('zebu-run', 1_200_000_000), version: '1.2.0' }),
  summary({ slug: 'baobab', title: 'Baobab', download: download('baobab', 500_000_000), version: '2.0.0' }),
  summary({ slug: 'vanilla-farm', title: 'Vanilla Farm', size: 3_000_000_000 }),
  summary({ slug: 'lemur-jump', title: 'Lemur Jump', size: 100_000_000, demo: true }),
];

export function testCatalog(games: readonly GameSummary[] = testGames, fromServer = true): Catalog {
  const catalog = createCatalog();
  catalog.apply(games, fromServer);
  return catalog;
}

/** The test games with their pictures, for views that draw them. */
export const picturedCatalog = () =>
  testCatalog(testGames.map((game) => ({ ...game, cover_url: `/${game.slug}.webp`, icon_url: `/${game.slug}-icon.webp` })));

export interface TestStoreOptions {
  /** Fake-shell answers; null runs the store outside the shell. */
  answers?: Answers | null;
  saved?: Partial<StoreState> | string;
  catalog?: Catalog;
  random?: () => number;
  /** Commands whose answers are held from the start, until the test releases them. */
  hold?: string[];
}

export interface TestStore {
  store: Store;
  shell: FakeShell | undefined;
  timers: ManualTimers;
  catalog: Catalog;
  value(): StoreValue;
  /** Stops the store only. */
  stopStore(): void;
  /** Stops the store and removes the fake shell. */
  stop(): void;
}

/** The answers a quiet start needs: nothing installed, nobody signed in. */
export const quietStart: Answers = {
  installed_games: { result: [] },
  account_me: { result: null },
};

/** Saves `saved`, builds a store and starts it, as the page's first render does. */
export function startTestStore({ answers = quietStart, saved, catalog = testCatalog(), random = () => 0.5, hold = [] }: TestStoreOptions = {}): TestStore {
  localStorage.clear();
  if (saved !== undefined) {
    localStorage.setItem(storeStateKey, typeof saved === 'string' ? saved : JSON.stringify(saved));
  }
  const shell = answers ? installFakeShell(answers) : undefined;
  for (const cmd of hold) shell?.hold(cmd);
  const timers = manualTimers();
  const store = createStore({ catalog, timers, random });
  const stopStore = store.start();
  return {
    store,
    shell,
    timers,
    catalog,
    value: () => store.getSnapshot(),
    stopStore: stopStore,
    stop() {
      stopStore();
      shell?.uninstall();
    },
  };
}

export const savedState = (): unknown => JSON.parse(localStorage.getItem(storeStateKey) ?? 'null');
