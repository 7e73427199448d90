// The friends store: whether the panel is open (saved), the signed-in user's lists and the
// suggestions. One store per page, created with the page and offered through `FriendsProvider`.
//
// Refreshes: one runs at a time. A refresh asked for while one runs (its request is already on
// its way, so its answer may miss the change) queues one follow-up refresh that every such
// caller waits for. Answers of a session that has ended (sign-out, another user) are dropped.
//
// Requests for a person (add, accept, remove…): one at a time per person, kept here rather than in
// the panel, so a panel shut and opened again still knows what is under way. The marks go with
// the session: cleared when it ends, and a request of an ended session never clears a newer mark.
import { isInShell, subscribe } from '../bridge/native';
import { browserTimers, type Timers } from '../lib/timers';
import { friendsRequests } from './friendsApi';
import { readOverview, readPeople, type FriendPerson, type FriendsOverview } from './types';

export const friendsOpenKey = 'zumi-friends-open';

export interface FriendsState {
  open: boolean;
  /** The last overview; null while not loaded or nobody is signed in. */
  data: FriendsOverview | null;
  suggestions: FriendPerson[];
  /** The people with a request under way. */
  busy: ReadonlySet<string>;
}

export interface FriendsStore {
  /** The clock and timers of the panel (search wait, copied mark, presence ages) and the bell's ages. */
  timers: Timers;
  getSnapshot(): FriendsState;
  subscribe(listener: () => void): () => void;
  /** Saves the flag and sets it; opening reloads the lists. */
  setOpen(open: boolean): void;
  /** Reloads the lists (and, while open, the suggestions); never rejects. */
  refresh(): Promise<void>;
  /**
   * Runs `task` (a request for `username` and what follows its answer) unless one for that person
   * is under way: then nothing runs. The person is busy until the task settles.
   */
  runFor(username: string, task: () => Promise<void>): Promise<void>;
  /**
   * Starts the session of the signed-in user (null: nobody): loads the lists and reloads them on
   * every "friends" event. Returns the function that ends it: the lists are cleared and answers
   * still on their way are dropped.
   */
  syncSession(userId: string | null): () => void;
}

function readOpen(storage: Storage): boolean {
  try {
    return storage.getItem(friendsOpenKey) === '1';
  } catch {
    return false;
  }
}

export interface FriendsOptions {
  storage?: Storage;
  timers?: Timers;
}

export function createFriendsStore({ storage = localStorage, timers = browserTimers }: FriendsOptions = {}): FriendsStore {
  let state: FriendsState = { open: readOpen(storage), data: null, suggestions: [], busy: new Set() };
  const listeners = new Set<() => void>();
  /** Bumped when a session starts or ends. */
  let session = 0;
  let running: Promise<void> | null = null;
  let followUp: Promise<void> | null = null;

  function update(patch: Partial<FriendsState>) {
    state = { ...state, ...patch };
    for (const listener of [...listeners]) listener();
  }

  async function load(asked: number) {
    try {
      const overview = readOverview(await friendsRequests.overview());
      if (asked !== session) return;
      if (overview) update({ data: overview });
      if (!state.open) return;
      const suggestions = readPeople(await friendsRequests.suggestions());
      if (asked === session && suggestions) update({ suggestions });
    } catch {
      // A failed reload keeps what is stored.
    }
  }

  function start(): Promise<void> {
    const asked = session;
    const current = load(asked).finally(() => {
      if (running === current) running = null;
    });
    running = current;
    return current;
  }

  function mark(username: string, on: boolean) {
    const busy = new Set(state.busy);
    if (on) busy.add(username);
    else busy.delete(username);
    update({ busy });
  }

  async function runFor(username: string, task: () => Promise<void>) {
    if (state.busy.has(username)) return;
    const asked = session;
    mark(username, true);
    try {
      await task();
    } finally {
      if (asked === session) mark(username, false);
    }
  }

  function refresh(): Promise<void> {
    if (!isInShell()) return Promise.resolve();
    if (!running) return start();
    if (!followUp) {
      const asked = session;
      const queued = running.then(() => {
        if (followUp === queued) followUp = null;
        return asked === session ? start() : undefined;
      });
      followUp = queued;
    }
    return followUp;
  }

  return {
    timers,
    getSnapshot: () => state,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    setOpen(open) {
      try {
        storage.setItem(friendsOpenKey, open ? '1' : '0');
      } catch {
        // The flag lives on in memory.
      }
      update({ open });
      if (open) void refresh();
    },
    refresh,
    runFor,
    syncSession(userId) {
      if (userId === null || !isInShell()) return () => {};
      const mine = ++session;
      running = null;
      followUp = null;
      void refresh();
      const stop = subscribe('friends', () => void refresh());
      return () => {
        stop();
        if (session !== mine) return;
        session++;
        running = null;
        followUp = null;
        update({ data: null, suggestions: [], busy: new Set() });
      };
    },
  };
}
