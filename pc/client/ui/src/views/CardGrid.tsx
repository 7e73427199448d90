// The catalogue and wishlist grid of game cards, or its centred text when there is no game.
import type { CatalogGame } from '../catalog/catalogGame';
import { GameCard } from '../ui/GameCard';
import { cardGrid, emptyText } from './layout';

export function CardGrid({ games, emptyLabel }: { games: readonly CatalogGame[]; emptyLabel: string }) {
  if (games.length === 0) return <p className={emptyText}>{emptyLabel}</p>;
  return (
    <div className={cardGrid}>
      {games.map((game) => (
        <GameCard key={game.slug} game={game} />
      ))}
    </div>
  );
}
