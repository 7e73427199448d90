// Test games as the views see them: a mapped minimal server record with the given fields laid over.
import { toCatalogGame, type CatalogDownload, type CatalogGame } from '../../src/catalog/catalogGame';
import { summary } from './summary';

export function catalogGame(overrides: Partial<CatalogGame> = {}): CatalogGame {
  return { ...toCatalogGame(summary()), ...overrides };
}

/** Games named by slug, in the given order, each with its own fields. */
export function catalogOf(...games: Partial<CatalogGame>[]): CatalogGame[] {
  return games.map((fields, index) => catalogGame({ slug: `game-${index + 1}`, ...fields }));
}

/** A download record: a game that carries it is downloadable. */
export const testDownload: CatalogDownload = {
  url: 'https://cdn.example/game.zip',
  mirrors: ['https://cdn.example/game.zip'],
  size: 1_000_000,
  sha256: '',
  launch: 'game.exe',
};
