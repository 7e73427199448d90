// Which of a game's pictures each place shows.
import type { CatalogGame } from './catalogGame';

type PicturedGame = Pick<CatalogGame, 'cover' | 'screenshots' | 'thumb' | 'shotThumb' | 'download'>;

/** A card's picture: the small cover when there is one. */
export function cardPicture(game: Pick<PicturedGame, 'thumb' | 'cover'>): string {
  return game.thumb ?? game.cover;
}

/** A carousel slide's picture: the first screenshot, else the cover. */
export function slidePicture(game: Pick<PicturedGame, 'screenshots' | 'cover'>): string {
  return game.screenshots[0] ?? game.cover;
}

/** A carousel thumbnail: the small first screenshot, else the first screenshot, else the cover. */
export function slideThumbPicture(game: Pick<PicturedGame, 'shotThumb' | 'screenshots' | 'cover'>): string {
  return game.shotThumb ?? slidePicture(game);
}

export interface GamePagePictures {
  hero: string;
  gallery: string[];
}

/**
 * The game page's pictures: a downloadable game with screenshots shows them, the first as hero;
 * any other game shows its cover as hero, then the cover and the screenshots in the gallery.
 */
export function gamePagePictures(
  game: Pick<PicturedGame, 'cover' | 'screenshots' | 'download'>,
): GamePagePictures {
  const [first] = game.screenshots;
  if (game.download !== undefined && first !== undefined) {
    return { hero: first, gallery: [...game.screenshots] };
  }
  return { hero: game.cover, gallery: [game.cover, ...game.screenshots] };
}
