// The page's one store: the persisted record, the signed-in user, the sign-in dialog, the toasts
// and the route, kept in step with the native side. Views read it through `useStore`; every
// game and account command of the page is sent from here.
import type { RefObject } from 'react';
import type { User } from '../bridge/commands';
import { invoke, isInShell, subscribe } from '../bridge/native';
import { findGame, isDownloadable, startInstall, type Catalog, type CatalogSnapshot } from '../catalog/catalog';
import { errorText } from '../i18n/errors';
import { i18n } from '../i18n/setup';
import { browserTimers, type Timers } from '../lib/timers';
import { pushed } from './navigation';
import { loadStoreState, saveStoreState } from './persistence';
import { applyExited, applyProgress } from './progress';
import { simulationTick, simulationTickMs } from './simulation';
import { applyInstalledGames, applyLibrary, applyWishlist } from './sync';
import {
  installedEntry,
  type AuthMode,
  type DownloadEntry,
  type Route,
  type StoreData,
  type StoreState,
  type ToastTone,
} from './types';

export const toastLifetimeMs = 3500;

export interface StoreActions {
  toast(text: string, tone?: ToastTone): void;
  get(slug: string): Promise<void>;
  signIn(email: string, password: string): Promise<void>;
  signUp(email: string, password: string, displayName: string): Promise<void>;
  signInGoogle(): Promise<void>;
  signOut(): Promise<void>;
  openAuth(mode?: AuthMode): void;
  closeAuth(): void;
  install(slug: string): void;
  togglePause(slug: string): void;
  cancel(slug: string): Promise<void>;
  prioritize(slug: string): void;
  uninstall(slug: string): Promise<void>;
  play(slug: string): Promise<void>;
  toggleWish(slug: string): void;
  go(route: Route): void;
  back(): void;
}

/** What `useStore` gives: the data, the catalogue shown, the actions. */
export interface StoreValue extends Omit<StoreData, 'history'>, StoreActions {
  catalog: CatalogSnapshot;
  canGoBack: boolean;
  /** The main area's scroll container. */
  scrollRef: RefObject<HTMLElement | null>;
}

export interface StoreOptions {
  catalog: Catalog;
  storage?: Storage;
  timers?: Timers;
  /** A number from 0 up to, not including, 1: simulated speeds and toast ids. */
  random?: () => number;
}

export interface Store {
  getSnapshot(): StoreValue;
  subscribe(listener: () => void): () => void;
  /** Starts the native synchronisation and the simulation; returns the function that stops them. */
  start(): () => void;
}

const persistedKeys = ['owned', 'installed', 'downloads', 'wishlist'] as const;

export function createStore({
  catalog,
  storage = localStorage,
  timers = browserTimers,
  random = Math.random,
}: StoreOptions): Store {
  let shown = catalog.snapshot();
  let data: StoreData = {
    ...loadStoreState(storage, shown),
    catalogVersion: 0,
    user: null,
    authOpen: null,
    toasts: [],
    route: { view: 'home' },
    history: [],
  };
  const listeners = new Set<() => void>();
  const scrollRef: RefObject<HTMLElement | null> = { current: null };

  /** The game whose acquisition waits for a sign-in. */
  let pendingAcquisition: string | null = null;
  /** Bumped by every sign-in, sign-out and refused session: answers of an older one are dropped. */
  let session = 0;
  /** Order of events: when each slug's installed state was last settled by the page. */
  let clock = 0;
  const settledAt = new Map<string, number>();
  const acquiring = new Set<string>();
  /** The games with a cancel, uninstall or launch command under way. */
  const stepping = new Set<string>();
  /**
   * The games the page launched whose "game-exited" event has not come: `sent` while `launch_game`
   * is unanswered (a press on one does nothing), then `running` (a press on one only says so).
   */
  const launches = new Map<string, 'sent' | 'running'>();
  const wishQueues = new Map<string, Promise<void>>();

  const game = (slug: string) => findGame(shown, slug);
  const downloadable = (slug: string) => isDownloadable(shown, slug);
  const t = (key: string, values?: Record<string, unknown>) => i18n.t(key, values);
  const title = (slug: string) => game(slug)?.title ?? slug;

  function update(change: (current: StoreData) => Partial<StoreData>): void {
    const previous = data;
    const next = { ...previous, ...change(previous) };
    if (next.installed !== previous.installed) {
      const added = Object.keys(next.installed).filter((slug) => !installedEntry(previous.installed, slug));
      const installedToasts = added.map((slug) => newToast(t('toast.installed', { title: title(slug) }), 'success'));
      if (added.length > 0) next.toasts = [...next.toasts, ...installedToasts];
    }
    data = next;
    if (persistedKeys.some((key) => next[key] !== previous[key])) saveStoreState(storage, next);
    value = buildValue();
    for (const listener of [...listeners]) listener();
  }

  const changeState = (change: (current: StoreData) => Partial<StoreState>) => update(change);

  function newToast(text: string, tone: ToastTone) {
    const id = timers.now() + random();
    const remove = () => update((current) => ({ toasts: current.toasts.filter((toast) => toast.id !== id) }));
    timers.setTimeout(remove, toastLifetimeMs);
    return { id, text, tone };
  }

  const toast = (text: string, tone: ToastTone = 'info') =>
    update((current) => ({ toasts: [...current.toasts, newToast(text, tone)] }));
  const toastFailure = (failure: unknown) => toast(errorText(failure));
  const toastUnlessOffline = (failure: unknown) => {
    if (failure !== 'api_unreachable') toastFailure(failure);
  };

  function changeDownload(slug: string, change: (entry: DownloadEntry) => DownloadEntry | null) {
    changeState((current) => ({
      downloads: current.downloads.flatMap((entry) => {
        if (entry.slug !== slug) return [entry];
        const next = change(entry);
        return next ? [next] : [];
      }),
    }));
  }

  const settle = (slug: string) => settledAt.set(slug, ++clock);

  // Native synchronisation.

  async function syncInstalled() {
    const asked = ++clock;
    try {
      const answer = await invoke('installed_games');
      changeState((current) =>
        applyInstalledGames(current, shown, answer, (slug) => (settledAt.get(slug) ?? 0) > asked),
      );
    } catch (failure) {
      toastFailure(failure);
    }
  }

  /** Sends a session's request; its answer or failure counts only while that session lasts. */
  async function forSession<T>(
    request: Promise<T>,
    onAnswer: (answer: T) => void,
    onFailure: (failure: unknown) => void,
  ) {
    const asked = session;
    try {
      const answer = await request;
      if (asked === session) onAnswer(answer);
    } catch (failure) {
      if (asked === session) onFailure(failure);
    }
  }

  const syncLibrary = () =>
    forSession(
      invoke('account_library'),
      (answer) => changeState((current) => applyLibrary(current, shown, answer)),
      toastUnlessOffline,
    );

  const syncWishlist = (withLocal: boolean) =>
    forSession(
      invoke('account_wishlist_sync', { slugs: withLocal ? data.wishlist : [] }),
      (answer) => changeState(() => applyWishlist(shown, answer)),
      toastUnlessOffline,
    );

  const reconnectNotifications = () => void invoke('notifications_reconnect').catch(() => {});

  function completeSignIn(user: User) {
    session++;
    update(() => ({ user, authOpen: null }));
    toast(t('account.welcome', { name: user.display_name }), 'success');
    void syncLibrary();
    void syncWishlist(true);
    reconnectNotifications();
    const pending = pendingAcquisition;
    pendingAcquisition = null;
    if (pending !== null) timers.setTimeout(() => void actions.get(pending), 0);
  }

  function askSignIn(slug: string) {
    pendingAcquisition = slug;
    update(() => ({ authOpen: 'login' }));
  }

  function beginInstall(slug: string) {
    const target = game(slug);
    if (!target) return;
    startInstall(target).catch((failure: unknown) => {
      changeDownload(slug, (entry) => ({ ...entry, paused: true, speed: 0 }));
      toastFailure(failure);
    });
  }

  /**
   * Sends the command for a downloadable game; true, after a toast, when it was refused, and
   * without sending anything while another such command for the game is under way.
   */
  async function nativeStepFailed(slug: string, cmd: 'cancel_game' | 'uninstall_game' | 'launch_game') {
    if (!downloadable(slug)) return false;
    if (stepping.has(slug)) return true;
    stepping.add(slug);
    try {
      await invoke(cmd, { slug });
      return false;
    } catch (failure) {
      toastFailure(failure);
      return true;
    } finally {
      stepping.delete(slug);
    }
  }

  const actions: StoreActions = {
    toast,

    async get(slug) {
      if (!downloadable(slug)) return;
      if (!data.user) return askSignIn(slug);
      if (acquiring.has(slug)) return;
      acquiring.add(slug);
      try {
        await forSession(
          invoke('account_acquire', { slug }),
          (user) => {
            update((current) =>
              current.owned.includes(slug)
                ? { user }
                : { user, owned: [...current.owned, slug], wishlist: current.wishlist.filter((wished) => wished !== slug) },
            );
            actions.install(slug);
          },
          (failure) => {
            if (failure !== 'unauthorized') return toastFailure(failure);
            session++;
            update(() => ({ user: null }));
            askSignIn(slug);
          },
        );
      } finally {
        acquiring.delete(slug);
      }
    },

    signIn: async (email, password) => completeSignIn(await invoke('account_login', { email, password })),
    signUp: async (email, password, displayName) =>
      completeSignIn(await invoke('account_register', { email, password, displayName })),
    signInGoogle: async () => completeSignIn(await invoke('account_google')),

    async signOut() {
      session++;
      await invoke('account_logout').catch(() => {});
      reconnectNotifications();
      update((current) => ({
        user: null,
        owned: current.owned.filter((slug) => !downloadable(slug) || installedEntry(current.installed, slug)),
        wishlist: [],
      }));
      toast(t('account.signedOut'));
    },

    openAuth: (mode = 'login') => update(() => ({ authOpen: mode })),
    closeAuth() {
      pendingAcquisition = null;
      update(() => ({ authOpen: null }));
    },

    install(slug) {
      const target = game(slug);
      if (!target) return;
      const queued = data.downloads.some((entry) => entry.slug === slug);
      if (!queued && installedEntry(data.installed, slug)) return;
      if (!queued) {
        const entry: DownloadEntry = target.download
          ? { slug, doneMb: 0, paused: false, speed: 0, totalMb: target.download.size / 1_000_000, phase: 'download' }
          : { slug, doneMb: 0, paused: false, speed: 0 };
        changeState((current) => ({ downloads: [...current.downloads, entry] }));
      }
      if (target.download) beginInstall(slug);
      toast(t('toast.queued', { title: target.title }));
    },

    togglePause(slug) {
      const entry = data.downloads.find((download) => download.slug === slug);
      if (!entry) return;
      if (downloadable(slug)) {
        if (entry.paused) beginInstall(slug);
        else void invoke('pause_game', { slug }).catch(() => {});
      }
      changeDownload(slug, (current) => ({ ...current, paused: !current.paused, speed: 0 }));
    },

    async cancel(slug) {
      if (await nativeStepFailed(slug, 'cancel_game')) return;
      changeDownload(slug, () => null);
    },

    prioritize(slug) {
      changeState((current) => {
        const entry = current.downloads.find((download) => download.slug === slug);
        return entry ? { downloads: [entry, ...current.downloads.filter((download) => download !== entry)] } : {};
      });
    },

    async uninstall(slug) {
      if (await nativeStepFailed(slug, 'uninstall_game')) return;
      settle(slug);
      changeState((current) => {
        const { [slug]: _removed, ...installed } = current.installed;
        return { installed };
      });
      toast(t('toast.uninstalled', { title: title(slug) }));
    },

    async play(slug) {
      const simulated = !downloadable(slug);
      const launch = launches.get(slug);
      if (launch === 'running') return toast(t('toast.alreadyRunning', { title: title(slug) }));
      if (launch === 'sent') return;
      // Kept from the sending on: an exit heard before the answer ends it.
      if (!simulated) launches.set(slug, 'sent');
      if (await nativeStepFailed(slug, 'launch_game')) {
        launches.delete(slug);
        return;
      }
      if (launches.get(slug) === 'sent') launches.set(slug, 'running');
      changeState((current) => {
        const entry = installedEntry(current.installed, slug);
        if (!entry) return {};
        const played = { lastPlayed: t('library.today'), playtimeMin: entry.playtimeMin + (simulated ? 1 : 0) };
        return { installed: { ...current.installed, [slug]: played } };
      });
      toast(t('toast.launching', { title: title(slug) }));
    },

    toggleWish(slug) {
      const on = !data.wishlist.includes(slug);
      changeState((current) => ({
        wishlist: on ? [...current.wishlist, slug] : current.wishlist.filter((wished) => wished !== slug),
      }));
      if (!data.user || !isInShell()) return;
      // Calls for one slug go one after the other, each only while the session that asked lasts.
      const asked = session;
      const previous = wishQueues.get(slug) ?? Promise.resolve();
      const sent = previous.then(() =>
        asked === session ? forSession(invoke('account_wish', { slug, on }), () => {}, toastUnlessOffline) : undefined,
      );
      wishQueues.set(slug, sent);
      void sent.then(() => {
        if (wishQueues.get(slug) === sent) wishQueues.delete(slug);
      });
    },

    go(route) {
      update((current) => ({ history: pushed(current.history, current.route), route }));
      scrollRef.current?.scrollTo({ top: 0, behavior: 'instant' });
    },

    back() {
      if (data.history.length === 0) return;
      update((current) => {
        const previous = current.history.at(-1);
        return previous ? { route: previous, history: current.history.slice(0, -1) } : {};
      });
    },
  };

  function buildValue(): StoreValue {
    const { history, ...rest } = data;
    return { ...rest, ...actions, catalog: shown, canGoBack: history.length > 0, scrollRef };
  }
  let value = buildValue();

  function showCatalog(inShell: boolean) {
    const next = catalog.snapshot();
    if (next === shown) return;
    shown = next;
    update((current) => ({ catalogVersion: current.catalogVersion + 1 }));
    if (inShell) void syncInstalled();
  }

  function onProgress(progress: Parameters<typeof applyProgress>[1]) {
    if (progress.phase === 'error') toastFailure(progress.error);
    if (progress.phase === 'installed') settle(progress.slug);
    changeState((current) => applyProgress(current, progress));
  }

  function onExited(exited: Parameters<typeof applyExited>[1]) {
    launches.delete(exited.slug);
    changeState((current) => applyExited(current, exited));
  }

  function start(): () => void {
    saveStoreState(storage, data);
    const inShell = isInShell();
    const stops: (() => void)[] = [catalog.subscribe(() => showCatalog(inShell))];
    showCatalog(inShell);
    const ticking = timers.setInterval(() => {
      const change = simulationTick(data, shown, random);
      if (change) changeState(() => change);
    }, simulationTickMs);
    stops.push(() => timers.clearInterval(ticking));
    if (inShell) {
      stops.push(subscribe('game-progress', onProgress));
      stops.push(subscribe('game-exited', onExited));
      void syncInstalled();
      void forSession(
        invoke('account_me'),
        (user) => {
          update(() => ({ user }));
          if (!user) return;
          void syncLibrary();
          void syncWishlist(false);
        },
        () => {},
      );
    }
    return () => {
      for (const stop of stops) stop();
    };
  }

  return {
    getSnapshot: () => value,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    start,
  };
}
