// Every command the page may send, with its arguments and its answer, and every event it hears
// with its payload. `invoke` and `listen` are typed by these maps, so a wrong command name, a
// missing or ill-typed argument, or a wrong answer type does not compile.
import type { GameSummary } from '../catalog/gameSummary';

/** The signed-in user, as the native side answers it. */
export interface User {
  id: string;
  email: string;
  display_name: string;
  balance_mga: number;
  created_at: string;
  email_verified: boolean;
  username: string;
  /** The name of a colour. */
  avatar: string;
  region: string;
  language: string;
  bio: string;
  has_password: boolean;
  has_google: boolean;
  role: string;
  avatar_url: string | null;
}

export interface LibraryEntry {
  slug: string;
  title: string;
  price_paid_mga: number;
  acquired_at: string;
  playtime_minutes?: number;
  last_played_at: string | null;
}

export interface WishlistEntry {
  slug: string;
  added_at: string;
}

export interface InstalledGame {
  slug: string;
  version: string;
}

export type ProgressPhase = 'download' | 'paused' | 'cancelled' | 'verify' | 'extract' | 'installed' | 'error';

/** Payload of "game-progress". Byte counts; `speed` in bytes per second. */
export interface GameProgress {
  slug: string;
  phase: ProgressPhase | (string & {});
  done: number;
  total: number;
  speed: number | null;
  error: string | null;
}

/** Payload of "game-exited". */
export interface GameExited {
  slug: string;
  minutes: number;
}

export interface NotificationList {
  items: unknown[];
  unread: number;
}

/** Whom an event subscription listens to. */
export type EventTarget =
  | { kind: 'Any' }
  | { kind: 'AnyLabel'; label: string }
  | { kind: 'App' }
  | { kind: 'Window'; label: string }
  | { kind: 'Webview'; label: string }
  | { kind: 'WebviewWindow'; label: string };

type NoArgs = Record<string, never>;
type Slug = { slug: string };
type Label = { label: string };

/** Command name → arguments and answer. */
export interface Commands {
  api_base: { args: NoArgs; answer: string };
  close_to_tray: { args: NoArgs; answer: boolean };
  set_close_to_tray: { args: { enabled: boolean }; answer: null };
  download_limit: { args: NoArgs; answer: number };
  set_download_limit: { args: { bytesPerSecond: number }; answer: null };
  notifications_reconnect: { args: NoArgs; answer: null };
  list_games: { args: NoArgs; answer: GameSummary[] };
  installation_folder: { args: NoArgs; answer: string };
  choose_installation_folder: { args: { title: string }; answer: string | null };
  install_game: {
    args: { slug: string; urls: string[]; size: number; sha256: string; launch: string; version: string };
    answer: null;
  };
  pause_game: { args: Slug; answer: null };
  cancel_game: { args: Slug; answer: null };
  launch_game: { args: Slug; answer: null };
  uninstall_game: { args: Slug; answer: null };
  installed_games: { args: NoArgs; answer: InstalledGame[] };
  account_login: { args: { email: string; password: string }; answer: User };
  account_register: { args: { email: string; password: string; displayName: string }; answer: User };
  account_logout: { args: NoArgs; answer: null };
  account_me: { args: NoArgs; answer: User | null };
  account_google: { args: NoArgs; answer: User };
  account_library: { args: NoArgs; answer: LibraryEntry[] };
  account_acquire: { args: Slug; answer: User };
  account_wish: { args: { slug: string; on: boolean }; answer: null };
  account_wishlist_sync: { args: { slugs: string[] }; answer: WishlistEntry[] };
  account_resend_verification: { args: NoArgs; answer: unknown };
  account_notifications: { args: NoArgs; answer: NotificationList };
  account_notifications_read: { args: { ids?: number[] }; answer: { unread: number } };
  friends_api: {
    args: { method: 'GET' | 'POST' | 'PUT' | 'DELETE'; path: string; body?: unknown };
    answer: unknown;
  };
  'plugin:event|listen': { args: { event: string; target: EventTarget; handler: number }; answer: number };
  'plugin:event|unlisten': { args: { event: string; eventId: number }; answer: null };
  'plugin:opener|open_url': { args: { url: string; with?: string | undefined }; answer: null };
  'plugin:window|minimize': { args: Label; answer: null };
  'plugin:window|toggle_maximize': { args: Label; answer: null };
  'plugin:window|close': { args: Label; answer: null };
  'plugin:window|is_maximized': { args: Label; answer: boolean };
}

export type Command = keyof Commands;
export type ArgsOf<C extends Command> = Commands[C]['args'];
export type AnswerOf<C extends Command> = Commands[C]['answer'];

/** The argument object may be left out exactly when every argument is optional. */
export type ArgsParam<C extends Command> = NoArgs extends ArgsOf<C> ? [args?: ArgsOf<C>] : [args: ArgsOf<C>];

/** Event name → payload. */
export interface Events {
  'game-progress': GameProgress;
  'game-exited': GameExited;
  notifications: unknown;
  friends: null;
  'zumi://resize': unknown;
}
