// Which items of a windowed list are drawn so that the keyboard walks the whole list in order:
// besides the window near the visible part, the first and the last item, where Tab and Shift+Tab
// enter the list from before and after it, and the focused item with its neighbours, where they
// lead from it. The focused item thus stays drawn, and keeps its element, while the window moves
// away from it.

export interface Span {
  /** From `first`, up to but not including `end`. */
  first: number;
  end: number;
}

/** The spans of the `count` items to draw, in order, none touching another. */
export function reachableSpans(count: number, window: Span, focused: number | null): Span[] {
  if (count === 0) return [];
  const wanted: Span[] = [{ first: 0, end: 1 }, window, { first: count - 1, end: count }];
  if (focused !== null) wanted.push({ first: focused - 1, end: focused + 2 });
  const clipped = wanted
    .map(({ first, end }) => ({ first: Math.max(0, first), end: Math.min(count, end) }))
    .filter(({ first, end }) => first < end)
    .sort((a, b) => a.first - b.first);
  const spans: Span[] = [];
  for (const span of clipped) {
    const last = spans.at(-1);
    if (last && span.first <= last.end) last.end = Math.max(last.end, span.end);
    else spans.push(span);
  }
  return spans;
}

/**
 * The place of the item of `list` that holds the focus, read from the attribute `attribute` of
 * the item's element, which counts from `base`; null when the focus is elsewhere.
 */
export function focusedItem(list: Element, attribute: string, base: number): number | null {
  const item = document.activeElement?.closest(`[${attribute}]`);
  if (!item || !list.contains(item)) return null;
  const place = Number(item.getAttribute(attribute)) - base;
  return Number.isInteger(place) ? place : null;
}
