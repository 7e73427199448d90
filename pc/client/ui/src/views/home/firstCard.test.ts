import { describe, expect, it } from 'vitest';
import { keepFirstCard, noMeasureYet, type KeptCard } from './firstCard';

// A row measured last with cards 200 px apart, its track at the start of its third card.
const third: KeptCard = { card: 2, pitch: 200, offset: 400 };

describe('keepFirstCard', () => {
  it.each([
    ['the first measure puts the track at its start', noMeasureYet, 170, 0, 0, 0],
    ['narrower cards keep the third card first', third, 170, 400, 2, 340],
    ['the engine snapping the track to its end while the cards narrow', third, 170, 1190, 2, 340],
    ['wider cards keep it too', third, 260, 400, 2, 520],
    ['a page button moved the track by three cards', third, 200, 1000, 5, null],
    ['a scroll that stopped between two cards takes the nearer', third, 200, 630, 3, null],
    ['a measure with nothing changed', third, 200, 400, 2, null],
    ['no card laid out', third, 0, 0, 2, null],
  ])('%s', (_, kept, pitch, offset, card, scrollTo) => {
    expect(keepFirstCard(kept, pitch, offset)).toEqual({ card, scrollTo });
  });

  // All eight cards fit a 200 px pitch; narrowed to 170 px, six a page.
  const start: KeptCard = { card: 0, pitch: 200, offset: 0 };
  it.each([
    ['the last card focused: the page that ends with it', start, 7, 2],
    ['a focused card before the kept one comes first', third, 1, 1],
    ['a focused card already in view keeps the page', third, 4, 2],
  ])('%s', (_, kept, focused, card) => {
    expect(keepFirstCard(kept, 170, 0, focused, 6)).toEqual({ card, scrollTo: card * 170 });
  });

  it('keeps the card through a track too short to show it first', () => {
    // Every card fits once the cards narrow: the track stays at 0, and the card is kept.
    const fitted = { ...keepFirstCard(third, 150, 400), pitch: 150, offset: 0 };
    expect(fitted.card).toBe(2);
    expect(keepFirstCard(fitted, 150, 0)).toEqual({ card: 2, scrollTo: null });
    expect(keepFirstCard(fitted, 200, 0)).toEqual({ card: 2, scrollTo: 400 });
  });
});
