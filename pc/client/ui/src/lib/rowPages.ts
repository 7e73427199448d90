// Pages of a sideways-scrolling row, from its track's measures in pixels.

export interface TrackMeasures {
  scrollWidth: number;
  clientWidth: number;
  scrollLeft: number;
}

export interface RowPages {
  /** From 1 to `total`. */
  page: number;
  total: number;
}

/** An overflow under this share of the visible width still counts as one page. */
const overflowTolerance = 0.05;

/** How close to its end, in pixels, a track counts as scrolled to the end (fractional scrolling). */
const endSlack = 1;

/**
 * Pages of the track; a track of no width (not laid out yet) has one page. A track scrolled to
 * its end shows its last page, also when that page is shorter than half a width.
 */
export function rowPages({ scrollWidth, clientWidth, scrollLeft }: TrackMeasures): RowPages {
  if (!(clientWidth > 0)) return { page: 1, total: 1 };
  const total = Math.max(1, Math.ceil(scrollWidth / clientWidth - overflowTolerance));
  const atEnd = scrollLeft > 0 && scrollLeft + clientWidth >= scrollWidth - endSlack;
  const page = atEnd ? total : Math.max(1, Math.min(total, Math.round(scrollLeft / clientWidth) + 1));
  return { page, total };
}
