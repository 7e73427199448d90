// Which cards of a sideways row are drawn: those within a page of the visible part of its track,
// so that a row of the whole catalogue keeps a few pages of cards alive, not thousands.

export interface RowWindow {
  /** The cards drawn: from `first`, up to but not including `end`. */
  first: number;
  end: number;
}

/**
 * The cards of a row of `count` cards, one every `pitch` px (card and gap), that meet the span
 * from `left` to `right`, measured from the track's start. Every card without a pitch.
 */
export function rowWindow(count: number, pitch: number, left: number, right: number): RowWindow {
  if (!(pitch > 0)) return { first: 0, end: count };
  const end = Math.max(0, Math.min(count, Math.ceil(right / pitch)));
  const first = Math.max(0, Math.min(end, Math.floor(left / pitch)));
  return { first, end };
}
