// Where the keyboard's focus goes back to once what took it away is over: the control that had
// it, or, when that control is disabled or gone, its nearest neighbour in the Tab order.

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

/** Focuses `element`; true when it took the focus (an element that cannot show refuses it). */
function tryFocus(element: HTMLElement | null | undefined): boolean {
  if (!element?.isConnected || element.matches(':disabled')) return false;
  element.focus();
  return document.activeElement === element;
}

const precedes = (a: Node, b: Node) => (a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0;

/** A control that had the focus, with the Tab stops on either side of it at that time. */
export interface FocusPlace {
  control: HTMLElement;
  before: HTMLElement | undefined;
  after: HTMLElement | undefined;
}

/** The place of the focused element, or null when the focus is on nothing in particular. */
export function focusedPlace(): FocusPlace | null {
  const control = document.activeElement;
  if (!(control instanceof HTMLElement) || control === document.body) return null;
  const stops = tabStops(document.body);
  const at = stops.indexOf(control);
  if (at < 0) return { control, before: undefined, after: undefined };
  return { control, before: stops[at - 1], after: stops[at + 1] };
}

/** True when the focus is on no control: fallen to the page's body. */
export const focusOnBody = () => !document.activeElement || document.activeElement === document.body;

/** True when the focus has fallen to the page's body, or stays on the place's disabled control. */
export function focusLost(place: FocusPlace): boolean {
  return focusOnBody() || (document.activeElement === place.control && place.control.matches(':disabled'));
}

/**
 * Gives the focus back to the place's control. When that control is disabled, the nearest Tab
 * stop takes it, the one before first; when it is gone, the stop now standing between its two
 * former neighbours does.
 */
export function returnFocus(place: FocusPlace): void {
  const { control, before, after } = place;
  if (tryFocus(control)) return;
  const stops = tabStops(document.body);
  let candidates: (HTMLElement | undefined)[];
  if (control.isConnected) {
    const earlier = stops.filter((stop) => precedes(stop, control) && !stop.contains(control));
    const later = stops.filter((stop) => precedes(control, stop) && !control.contains(stop));
    candidates = [...earlier.reverse(), ...later];
  } else {
    const afterAt = after?.isConnected ? stops.indexOf(after) : -1;
    const beforeAt = before?.isConnected ? stops.indexOf(before) : -1;
    candidates = [afterAt > 0 && afterAt - 1 > beforeAt ? stops[afterAt - 1] : undefined, beforeAt >= 0 ? stops[beforeAt + 1] : undefined];
  }
  candidates.some(tryFocus);
}
