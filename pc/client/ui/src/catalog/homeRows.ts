// The home view's four rows, each chosen from the catalogue by its own rule, built anew from the
// catalogue given. The catalogue is never reordered.
import type { CatalogGame } from './catalogGame';
import { hasOldPrice } from './price';

export type HomeRowGame = Pick<CatalogGame, 'priceMga' | 'oldPriceMga' | 'madeInMg' | 'version'>;

export interface HomeRow<Game> {
  titleKey: 'home.rows.new' | 'home.rows.deals' | 'home.rows.local' | 'home.rows.updates';
  games: Game[];
  /** Whether the row offers "Tout voir", which opens the catalogue without query. */
  seeAll: boolean;
}

const versionOrder = new Intl.Collator('fr');

export function homeRows<Game extends HomeRowGame>(games: readonly Game[]): HomeRow<Game>[] {
  return [
    { titleKey: 'home.rows.new', games: [...games].reverse(), seeAll: true },
    {
      titleKey: 'home.rows.deals',
      games: games.filter((game) => hasOldPrice(game) || game.priceMga === 0),
      seeAll: true,
    },
    { titleKey: 'home.rows.local', games: games.filter((game) => game.madeInMg), seeAll: true },
    {
      titleKey: 'home.rows.updates',
      // Descending text order, not numeric: "9.0" before "10.0", "1.2.0" before "1.10.0".
      games: [...games].sort((a, b) => versionOrder.compare(b.version, a.version)),
      seeAll: false,
    },
  ];
}
