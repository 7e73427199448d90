// Where a game stands, beside a search result: its price in the store, else a coloured word.
import { useTranslation } from 'react-i18next';
import type { CatalogGame } from '../catalog/catalogGame';
import { useGameKind } from '../store/StoreProvider';
import { stateLabel } from './gameBadges';
import { PriceTag } from './PriceTag';

const toneColour = { positive: 'text-accent-2', accent: 'text-accent', muted: 'text-muted' } as const;

export function GameStateLabel({ game }: { game: CatalogGame }) {
  const { t } = useTranslation();
  const label = stateLabel(useGameKind(game.slug));
  if (label.kind === 'price') return <PriceTag game={game} />;
  return <span className={`text-sm font-semibold ${toneColour[label.tone]}`}>{t(label.labelKey)}</span>;
}
