// The card a sideways row shows first, kept through every change of its cards' width (the window
// resized, the friends panel opened or shut, a width step crossed). Cards that all fit share one
// snap position; when their width changes, the engine snaps the track to whichever of them it
// holds first (the focused one, if any), not always the first card: the row jumped to its second
// card or its last page when the window narrowed. The user's scrolling (a page button, the wheel,
// the focus brought into view) chooses the card; a change of width puts the track back at that
// card's start, as near as the track's end allows, and the engine's own scrolling is not taken
// for a choice. A focused card is kept in view, the engine's own preference when it snaps. Once
// every card fits, the row's first card is the one shown first, and the page the user had chosen
// is not brought back when the row narrows again.

/** What a row keeps from one measure of its track to the next. */
export interface KeptCard {
  /** The card shown first, from 0. */
  card: number;
  /** From one card's start to the next one's, in px, at the last measure; 0 before any. */
  pitch: number;
  /** The track's scroll offset once the last measure was done. */
  offset: number;
}

export const noMeasureYet: KeptCard = { card: 0, pitch: 0, offset: 0 };

/** One measure of the track. */
export interface TrackMeasure {
  /** From one card's start to the next one's, in px; 0 with no card laid out. */
  pitch: number;
  /** The track's scroll offset. */
  offset: number;
  /** Cards shown whole in a page. */
  perPage: number;
  /** Cards in the row. */
  count: number;
}

/**
 * The card to show first after a measure; with the offset to scroll to when the cards changed
 * width since the last measure, null when the track stays where it is. A track with no card laid
 * out keeps its card; a track whose cards all fit shows its first. A card with the focus
 * (`focused`, from 0) stays in view through a change of width: the page moves the least that
 * shows it.
 */
export function keepFirstCard(
  kept: KeptCard,
  { pitch, offset, perPage, count }: TrackMeasure,
  focused: number | null = null,
): { card: number; scrollTo: number | null } {
  if (!(pitch > 0)) return { card: kept.card, scrollTo: null };
  if (count <= perPage) return { card: 0, scrollTo: offset > 0 ? 0 : null };
  if (pitch !== kept.pitch) {
    const card = focused === null ? kept.card : Math.min(Math.max(kept.card, focused - perPage + 1), focused);
    return { card, scrollTo: card * pitch };
  }
  if (offset !== kept.offset) return { card: Math.round(offset / pitch), scrollTo: null };
  return { card: kept.card, scrollTo: null };
}
