// The one button that moves a game along its life: what it reads, looks like and does in each
// state, chosen by the first matching rule.
import type { CatalogGame } from '../catalog/catalogGame';
import { wholeDownloadPercent } from '../lib/downloadTexts';
import { formatPrice, formatSize } from '../lib/format';
import type { DownloadEntry, GameStatus, User } from '../store/types';
import type { IconName } from './icons';

export interface GameActionContext {
  status: GameStatus;
  game: Pick<CatalogGame, 'priceMga' | 'sizeMb' | 'download'>;
  /** The game's entry is the first of the store's download list. */
  isFirstDownload: boolean;
  /** The signed-in user, or null. */
  user: Pick<User, 'balance_mga'> | null;
}

export type GameActionLabelKey =
  | 'action.play'
  | 'action.installing'
  | 'action.paused'
  | 'action.downloading'
  | 'action.queued'
  | 'action.install'
  | 'action.soon'
  | 'action.get'
  | 'action.buy';

/**
 * What a click does: `play`, `install` and `get` are the store's actions of those names;
 * `openDownloads` goes to the downloads view; `paySoon` only shows the info toast
 * "account.paySoon"; `none` for the disabled button.
 */
export type GameActionKind = 'play' | 'openDownloads' | 'install' | 'get' | 'paySoon' | 'none';

/** positive: second accent; accent: the accent; progress: card with a growing fill; unavailable: disabled. */
export type GameActionLook = 'positive' | 'accent' | 'progress' | 'unavailable';

export interface GameActionState {
  labelKey: GameActionLabelKey;
  params?: Record<string, string | number>;
  icon: IconName;
  pulsing: boolean;
  look: GameActionLook;
  action: GameActionKind;
  /** While downloading: the whole percent received, the width of the fill. */
  fill?: number;
  /** The disabled button's tooltip. */
  tooltipKey?: 'account.paySoon';
}

function downloadingState(
  download: DownloadEntry,
  sizeMb: number,
  isFirstDownload: boolean,
): GameActionState {
  const pct = wholeDownloadPercent(download, { sizeMb });
  const shared = { look: 'progress', action: 'openDownloads', fill: pct } as const;
  if (download.phase === 'verify' || download.phase === 'extract') {
    return { ...shared, labelKey: 'action.installing', icon: 'download', pulsing: true };
  }
  if (download.paused) {
    return { ...shared, labelKey: 'action.paused', params: { pct }, icon: 'pause', pulsing: false };
  }
  if (isFirstDownload || download.totalMb !== undefined) {
    return { ...shared, labelKey: 'action.downloading', params: { pct }, icon: 'download', pulsing: true };
  }
  return { ...shared, labelKey: 'action.queued', icon: 'download', pulsing: true };
}

function storeState({ game, user }: GameActionContext): GameActionState {
  if (game.download === undefined) {
    return {
      labelKey: 'action.soon',
      icon: 'cart',
      pulsing: false,
      look: 'unavailable',
      action: 'none',
      tooltipKey: 'account.paySoon',
    };
  }
  if (game.priceMga === 0) {
    return { labelKey: 'action.get', icon: 'download', pulsing: false, look: 'positive', action: 'get' };
  }
  const balanceTooLow = user !== null && user.balance_mga < game.priceMga;
  return {
    labelKey: 'action.buy',
    params: { price: formatPrice(game.priceMga) },
    icon: 'cart',
    pulsing: false,
    look: 'accent',
    action: balanceTooLow ? 'paySoon' : 'get',
  };
}

export function gameActionState(context: GameActionContext): GameActionState {
  const { status, game } = context;
  switch (status.kind) {
    case 'installed':
      return { labelKey: 'action.play', icon: 'play', pulsing: false, look: 'positive', action: 'play' };
    case 'downloading':
      return downloadingState(status.download, game.sizeMb, context.isFirstDownload);
    case 'owned':
      return {
        labelKey: 'action.install',
        params: { size: formatSize(game.sizeMb) },
        icon: 'download',
        pulsing: false,
        look: 'accent',
        action: 'install',
      };
    case 'store':
      return storeState(context);
  }
}
