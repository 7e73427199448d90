// "Tu aimeras aussi": other games of the catalogue, those sharing a genre with the game first.
import type { CatalogGame } from './catalogGame';

const similarCount = 6;

/** Up to six other games: first those sharing a genre, then the rest, each in catalogue order. */
export function similarGames<Game extends Pick<CatalogGame, 'slug' | 'genres'>>(
  games: readonly Game[],
  game: Pick<CatalogGame, 'slug' | 'genres'>,
): Game[] {
  const others = games.filter((other) => other.slug !== game.slug);
  const sharesGenre = (other: Game) => other.genres.some((genre) => game.genres.includes(genre));
  const sharing = others.filter(sharesGenre).slice(0, similarCount);
  const rest = others.filter((other) => !sharesGenre(other));
  return [...sharing, ...rest].slice(0, similarCount);
}
