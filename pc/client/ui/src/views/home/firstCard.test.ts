import { describe, expect, it } from 'vitest';
import { keepFirstCard, noMeasureYet, type KeptCard } from './firstCard';

// A row of eight cards measured last with cards 200 px apart, its track at the start of its third card.
const third: KeptCard = { card: 2, pitch: 200, offset: 400 };
/** A measure of the row of eight, `perPage` cards shown whole. */
const measure = (pitch: number, offset: number, perPage = 6) => ({ pitch, offset, perPage, count: 8 });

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
    expect(keepFirstCard(kept, measure(pitch, offset))).toEqual({ card, scrollTo });
  });

  // From a page of eight 200 px apart, narrowed to 170 px, six a page.
  const start: KeptCard = { card: 0, pitch: 200, offset: 0 };
  it.each([
    ['the last card focused: the page that ends with it', start, 7, 2],
    ['a focused card before the kept one comes first', third, 1, 1],
    ['a focused card already in view keeps the page', third, 4, 2],
  ])('%s', (_, kept, focused, card) => {
    expect(keepFirstCard(kept, measure(170, 0), focused)).toEqual({ card, scrollTo: card * 170 });
  });

  it('shows the first card once every card fits, and does not bring the chosen page back', () => {
    // Wider cards, all eight in a page: the engine has put the track at 0.
    const fitted = keepFirstCard(third, measure(260, 0, 8), 5);
    expect(fitted).toEqual({ card: 0, scrollTo: null });
    const kept = { card: fitted.card, pitch: 260, offset: 0 };
    expect(keepFirstCard(kept, measure(200, 0))).toEqual({ card: 0, scrollTo: 0 });
    // A track the engine left scrolled while every card fits goes back to its start.
    expect(keepFirstCard(third, measure(200, 400, 8))).toEqual({ card: 0, scrollTo: 0 });
  });
});
