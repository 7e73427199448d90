import { describe, expect, it } from 'vitest';
import { catalogGame, testDownload } from '../../tests/support/catalogGame';
import { cardPicture, gamePagePictures, slidePicture, slideThumbPicture } from './gamePictures';

const shots = ['/s1.webp', '/s2.webp'];

describe('gamePagePictures', () => {
  it.each([
    ['downloadable with screenshots', { download: testDownload, screenshots: shots }, '/s1.webp', shots],
    ['downloadable without screenshots', { download: testDownload, screenshots: [] }, '/cover.webp', ['/cover.webp']],
    ['a demonstration game with screenshots', { screenshots: shots }, '/cover.webp', ['/cover.webp', ...shots]],
    ['neither screenshots nor download: one picture', { screenshots: [] }, '/cover.webp', ['/cover.webp']],
  ])('%s', (_, fields, hero, gallery) => {
    expect(gamePagePictures(catalogGame({ cover: '/cover.webp', ...fields }))).toEqual({ hero, gallery });
  });
});

describe('slide and card pictures', () => {
  it.each([
    ['all pictures', { thumb: '/thumb.webp', shotThumb: '/shot-small.webp', screenshots: shots }, '/thumb.webp', '/s1.webp', '/shot-small.webp'],
    ['no small pictures', { screenshots: shots }, '/cover.webp', '/s1.webp', '/s1.webp'],
    ['the cover alone', { screenshots: [] }, '/cover.webp', '/cover.webp', '/cover.webp'],
  ])('%s', (_, fields, card, slide, thumb) => {
    const game = catalogGame({ cover: '/cover.webp', ...fields });
    expect([cardPicture(game), slidePicture(game), slideThumbPicture(game)]).toEqual([card, slide, thumb]);
  });
});
