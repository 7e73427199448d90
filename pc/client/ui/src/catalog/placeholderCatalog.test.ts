import { describe, expect, it } from 'vitest';
import { expectedPictures } from '../../tests/support/pictures';
import { summary } from '../../tests/support/summary';
import { toCatalogGame } from './catalogGame';
import { placeholderCatalog } from './placeholderCatalog';

// The pictures that the client carries under "/placeholders/".
const embedded = new Set(expectedPictures.map((picture) => `/placeholders/${picture.path}`));
const demonstrationIcons = ['baobab', 'chameleon', 'dragon', 'football', 'lemur', 'rocket', 'speedboat', 'taxi-brousse'];

describe('placeholderCatalog', () => {
  it('has the structure of the demonstration list', () => {
    expect(
      placeholderCatalog.map((r) => [
        r.popularity,
        r.featured_rank,
        r.demo,
        r.price_mga,
        r.old_price_mga,
        r.sale_ends_at !== null,
        r.platforms.join(','),
        r.screenshots.length,
        r.made_in_mg,
      ]),
    ).toEqual([
      [100, 2, true, 25000, 35000, true, 'windows', 4, true],
      [90, null, true, 0, null, false, 'windows,android', 1, true],
      [80, null, true, 15000, null, false, 'windows,android', 4, true],
      [70, null, true, 0, null, false, 'windows,android', 4, true],
      [65, 1, false, 0, null, false, 'windows', 4, true],
      [60, 6, true, 30000, null, false, 'windows', 1, true],
      [50, 3, true, 45000, null, false, 'windows', 4, true],
      [40, 4, true, 55000, null, false, 'windows', 1, true],
      [30, 5, true, 20000, 30000, true, 'windows,android', 1, false],
    ]);
  });

  it('gives every record all members in order, requirements, and android details where due', () => {
    const keys = Object.keys(summary());
    for (const record of placeholderCatalog) {
      expect(Object.keys(record)).toEqual(keys);
      expect(record.download).toBeNull();
      expect(record.requirements).not.toBeNull();
      expect(record.android !== null).toBe(record.platforms.includes('android'));
      expect(new Set(record.genres).size).toBe(record.genres.length);
    }
    expect(new Set(placeholderCatalog.map((r) => r.slug)).size).toBe(9);
    expect(new Set(placeholderCatalog.map((r) => r.id)).size).toBe(9);
  });

  it('rates and sizes the fifth record as new and small, the others as established', () => {
    placeholderCatalog.forEach((record, index) => {
      if (index === 4) {
        expect([record.rating, record.rating_count]).toEqual([0, 0]);
        expect(record.size).toBeLessThan(100_000_000);
      } else {
        expect(record.rating).toBeGreaterThanOrEqual(4.2);
        expect(record.rating).toBeLessThanOrEqual(4.8);
        expect(record.size).toBeGreaterThanOrEqual(1_600_000_000);
        expect(record.size).toBeLessThanOrEqual(21_000_000_000);
      }
    });
  });

  it('uses the embedded pictures, each cover and icon once, except in the fifth record', () => {
    const games = placeholderCatalog.map(toCatalogGame);
    const pictures = (index: number) => {
      const game = games[index]!;
      return [game.cover, game.icon, game.thumb, game.tiny, game.shotThumb, ...game.screenshots];
    };
    games.forEach((game, index) => {
      const shown = pictures(index).filter((picture) => picture !== undefined);
      if (index === 4) {
        expect(shown.filter((picture) => picture.startsWith('/'))).toEqual([]);
        expect([game.thumb, game.tiny, game.shotThumb]).toEqual([undefined, undefined, undefined]);
      } else {
        expect(shown.filter((picture) => !embedded.has(picture))).toEqual([]);
        expect(game.thumb && game.tiny).toBeTruthy();
        expect(game.shotThumb !== undefined).toBe(game.screenshots.length === 4);
      }
    });
    const embeddedGames = games.filter((_, index) => index !== 4);
    expect(new Set(embeddedGames.map((game) => game.cover)).size).toBe(8);
    expect(embeddedGames.map((game) => game.icon).sort()).toEqual(
      demonstrationIcons.map((name) => `/placeholders/icons/${name}.webp`),
    );
  });
});
