// Where the keyboard's focus goes back to once a change took it away: the control that had it,
// or, when that control is disabled, hidden or gone, the nearest control in the Tab order.

const focusable = 'a[href], button, input, select, textarea, summary, [tabindex], [contenteditable="true"], [contenteditable=""]';

/** The elements under `root` that Tab stops at, in document order (hidden ones included). */
export function tabStops(root: ParentNode): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(focusable)].filter(
    (element) =>
      element.tabIndex >= 0 &&
      !element.matches(':disabled, input[type="hidden"]') &&
      !element.closest('[inert], [aria-hidden="true"], [hidden]'),
  );
}

/** The element that a press on `target` may focus: itself or an ancestor, when one can take it. */
export function focusTarget(target: Element): HTMLElement | null {
  const element = target.closest<HTMLElement>(focusable);
  return element && !element.matches(':disabled') ? element : null;
}

/** Focus options with the engine's choice of showing the focus ring overridden. */
export type FocusShown = FocusOptions & { focusVisible?: boolean };

/** Focuses `element`; true when it took the focus (an element that cannot show refuses it). */
function tryFocus(element: HTMLElement | null | undefined, options?: FocusShown): boolean {
  if (!element?.isConnected || element.matches(':disabled')) return false;
  element.focus(options);
  return document.activeElement === element;
}

const precedes = (a: Node, b: Node) => (a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0;

/** A control that had the focus, with the page's Tab stops at that time. */
export interface FocusPlace {
  control: HTMLElement;
  stops: HTMLElement[];
  /** How many of `stops` come before the control. */
  before: number;
  /** Whether it showed the focus ring (the keyboard brought the focus there). */
  ring: boolean;
}

/** The place of the focused element, or null when the focus is on nothing in particular. */
export function focusedPlace(): FocusPlace | null {
  const control = document.activeElement;
  if (!(control instanceof HTMLElement) || control === document.body) return null;
  const stops = tabStops(document.body);
  const after = stops.findIndex((stop) => stop === control || (precedes(control, stop) && !control.contains(stop)));
  return { control, stops, before: after < 0 ? stops.length : after, ring: control.matches(':focus-visible') };
}

/** True when the focus is on no control: fallen to the page's body. */
export const focusOnBody = () => !document.activeElement || document.activeElement === document.body;

/** True when the focus has fallen to the page's body, or stays on the place's disabled control. */
export function focusLost(place: FocusPlace): boolean {
  return focusOnBody() || (document.activeElement === place.control && place.control.matches(':disabled'));
}

/**
 * Gives the focus back to the place's control, and returns the element that took it. When that
 * control is disabled or hidden, the nearest Tab stop takes it, the one before first; when it is
 * gone, the stop that now follows its nearest former neighbour before it that is still there
 * (the one now in its place), else the nearest before. Only the stops within `area` may take it,
 * when an area is given; null when none did. The control that takes it shows the focus ring when
 * the place's control showed it.
 */
export function returnFocus(place: FocusPlace, area: ParentNode = document.body): HTMLElement | null {
  const { control } = place;
  const options: FocusShown = { focusVisible: place.ring };
  if (tryFocus(control, options)) return control;
  const stops = tabStops(area);
  let candidates: HTMLElement[];
  if (control.isConnected) {
    const earlier = stops.filter((stop) => precedes(stop, control) && !stop.contains(control));
    const later = stops.filter((stop) => precedes(control, stop) && !control.contains(stop));
    candidates = [...earlier.reverse(), ...later];
  } else {
    const neighbour = place.stops.slice(0, place.before).reverse().find((stop) => stop.isConnected);
    const found = neighbour ? stops.findIndex((stop) => precedes(neighbour, stop) && !neighbour.contains(stop)) : 0;
    const next = found < 0 ? stops.length : found;
    candidates = [...stops.slice(next), ...stops.slice(0, next).reverse()];
  }
  return candidates.find((candidate) => tryFocus(candidate, options)) ?? null;
}
