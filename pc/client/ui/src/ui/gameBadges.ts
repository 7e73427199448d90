// The state marks of a game: the badge on its card and the label beside a search result.
import { discountPercent, type PricedGame } from '../catalog/price';
import { wholeDownloadPercent } from '../lib/downloadTexts';
import type { CatalogGame } from '../catalog/catalogGame';
import type { GameStatus } from '../store/types';

/** On a card's picture: a state badge, the discount, or the download's bar (whole percent). */
export type CardBadge =
  | { kind: 'installed'; labelKey: 'status.installed' }
  | { kind: 'owned'; labelKey: 'status.owned' }
  | { kind: 'discount'; percent: number }
  | { kind: 'progress'; percent: number };

export function cardBadge(
  status: GameStatus,
  game: PricedGame & Pick<CatalogGame, 'sizeMb'>,
): CardBadge | undefined {
  switch (status.kind) {
    case 'installed':
      return { kind: 'installed', labelKey: 'status.installed' };
    case 'owned':
      return { kind: 'owned', labelKey: 'status.owned' };
    case 'downloading':
      return { kind: 'progress', percent: wholeDownloadPercent(status.download, game) };
    case 'store': {
      const percent = discountPercent(game);
      return percent === undefined ? undefined : { kind: 'discount', percent };
    }
  }
}

/** Beside a search result: the price tag in store, else a coloured text. */
export type StateLabel =
  | { kind: 'price' }
  | {
      kind: 'text';
      labelKey: 'status.installed' | 'nav.downloads' | 'status.owned';
      tone: 'positive' | 'accent' | 'muted';
    };

export function stateLabel(kind: GameStatus['kind']): StateLabel {
  switch (kind) {
    case 'store':
      return { kind: 'price' };
    case 'installed':
      return { kind: 'text', labelKey: 'status.installed', tone: 'positive' };
    case 'downloading':
      return { kind: 'text', labelKey: 'nav.downloads', tone: 'accent' };
    case 'owned':
      return { kind: 'text', labelKey: 'status.owned', tone: 'muted' };
  }
}
