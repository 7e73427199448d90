// Where the keyboard's focus goes back to once a change took it away: the control that had it;
// else, within an item of a list (`data-item`), that item; once the item is gone, the item now at
// its place in its list, else the list, else the list now at the list's place; else the nearest
// control in the Tab order.

const focusable = 'a[href], button, input, select, textarea, summary, [tabindex], [contenteditable="true"], [contenteditable=""]';

/** True when Tab stops at `element`. */
const isTabStop = (element: HTMLElement) =>
  element.matches(focusable) &&
  element.tabIndex >= 0 &&
  !element.matches(':disabled, input[type="hidden"]') &&
  !element.closest('[inert], [aria-hidden="true"], [hidden]');

/** The elements under `root` that Tab stops at, in document order (hidden ones included). */
export function tabStops(root: ParentNode): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(focusable)].filter(isTabStop);
}

/** The element that a press on `target` may focus: itself or an ancestor, when one can take it. */
export function focusTarget(target: Element): HTMLElement | null {
  const element = target.closest<HTMLElement>(focusable);
  return element && !element.matches(':disabled') ? element : null;
}

/** Focus options with the engine's choice of showing the focus ring overridden. */
export type FocusShown = FocusOptions & { focusVisible?: boolean };

/** True when `element` is drawn fully transparent (a control shown only on hover or with the ring). */
const transparent = (element: HTMLElement) => getComputedStyle(element).opacity === '0';

/**
 * Focuses `element`; true when it took the focus. An element that cannot show refuses it, and so
 * does a transparent one when the focus comes without its ring (the pointer made the change): it
 * would hold the focus unseen.
 */
function tryFocus(element: HTMLElement | null | undefined, options?: FocusShown): boolean {
  if (!element?.isConnected || element.matches(':disabled') || element.closest('[hidden], [inert]')) return false;
  if (options?.focusVisible === false && transparent(element)) return false;
  element.focus(options);
  return document.activeElement === element;
}

const precedes = (a: Node, b: Node) => (a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0;

/** How many Tab stops before the control a place notes: enough to find one left after a change. */
const notedEarlier = 8;

/** The element just before `element` in document order: the deepest last child of its previous sibling, else its parent. */
function previousElement(element: Element): Element | null {
  let previous = element.previousElementSibling;
  if (!previous) return element.parentElement;
  while (previous.lastElementChild) previous = previous.lastElementChild;
  return previous;
}

/** The Tab stops before `control` in the page, nearest first, at most `count`. */
function earlierStops(control: HTMLElement, count: number): HTMLElement[] {
  const found: HTMLElement[] = [];
  let element = previousElement(control);
  for (; element && element !== document.body && found.length < count; element = previousElement(element)) {
    if (element instanceof HTMLElement && !element.contains(control) && isTabStop(element)) found.push(element);
  }
  return found;
}

/** The elements on either side of an element, and their parent, when a place was noted. */
export interface Beside {
  parent: Element | null;
  after: Element | null;
  before: Element | null;
}

/** An item of a list (an element with `data-item`, its key), as a place notes it. */
export interface ItemPlace {
  key: string;
  /** The control's place among the item's Tab stops. */
  index: number;
  /** The items on either side of it: the one after it takes its place once it is gone, else the one before. */
  beside: Beside;
  /** The list or section holding the item: its nearest ancestor out of the Tab order (`tabindex=-1`). */
  holder: HTMLElement | null;
  /** The elements on either side of the holder: the lists there take its place once it is gone. */
  besideHolder: Beside;
}

/** A control that had the focus, with what is around it at that time. */
export interface FocusPlace {
  control: HTMLElement;
  /** The Tab stops before the control, nearest first. */
  earlier: HTMLElement[];
  /** The item of a list the control belongs to. */
  item: ItemPlace | null;
  /** Whether it showed the focus ring (the keyboard brought the focus there). */
  ring: boolean;
}

const besideOf = (element: Element | null): Beside => ({
  parent: element?.parentElement ?? null,
  after: element?.nextElementSibling ?? null,
  before: element?.previousElementSibling ?? null,
});

/** Each of `beside`'s elements still beside where the element was (the one after first), or null. */
const stillBeside = ({ parent, after, before }: Beside) =>
  [after, before].map((element) => (element?.isConnected && element.parentElement === parent ? element : null));

function itemPlace(control: HTMLElement): ItemPlace | null {
  const item = control.closest<HTMLElement>('[data-item]');
  if (!item) return null;
  const holder = item.parentElement?.closest<HTMLElement>('[tabindex="-1"]') ?? null;
  return {
    key: item.dataset.item ?? '',
    index: Math.max(0, tabStops(item).indexOf(control)),
    beside: besideOf(item),
    holder,
    besideHolder: besideOf(holder),
  };
}

/** The place of the focused element, or null when the focus is on nothing in particular. */
export function focusedPlace(): FocusPlace | null {
  const control = document.activeElement;
  if (!(control instanceof HTMLElement) || control === document.body) return null;
  return { control, earlier: earlierStops(control, notedEarlier), item: itemPlace(control), ring: control.matches(':focus-visible') };
}

/** True when the focus is on no control: fallen to the page's body. */
export const focusOnBody = () => !document.activeElement || document.activeElement === document.body;

/** True when the focus has fallen to the page's body, or stays on the place's disabled control. */
export function focusLost(place: FocusPlace): boolean {
  return focusOnBody() || (document.activeElement === place.control && place.control.matches(':disabled'));
}

/** The first of `candidates` that takes the focus. */
const firstTaking = (candidates: (HTMLElement | undefined)[], options: FocusShown) =>
  candidates.find((candidate) => tryFocus(candidate, options)) ?? null;

/** The stops nearest `control` still in the page: within its parent first, then each ancestor up to `top`, the ones before first. */
function nearestInTree(control: HTMLElement, top: Element, options: FocusShown): HTMLElement | null {
  for (let scope = control.parentElement; scope; scope = scope.parentElement) {
    const stops = tabStops(scope);
    const earlier = stops.filter((stop) => precedes(stop, control) && !stop.contains(control));
    const later = stops.filter((stop) => precedes(control, stop) && !control.contains(stop));
    const taker = firstTaking([...earlier.reverse(), ...later], options);
    if (taker || scope === top) return taker;
  }
  return null;
}

/** The item shown again in its own list (its holder; with none, anywhere in `area`), never in another. */
function shownItem(item: ItemPlace, area: ParentNode): HTMLElement | undefined {
  const list = item.holder ?? area;
  if (!list.isConnected) return undefined;
  return [...list.querySelectorAll<HTMLElement>('[data-item]')].find((one) => one.dataset.item === item.key && !one.closest('[hidden]'));
}

/** The first list out of the Tab order (`tabindex=-1`) from the element after on, else from the element before back. */
function listBeside(beside: Beside, options: FocusShown): HTMLElement | null {
  const [after, before] = stillBeside(beside);
  const takes = (element: Element) => element instanceof HTMLElement && element.matches('[tabindex="-1"]') && tryFocus(element, options);
  for (let element = after; element; element = element.nextElementSibling) if (takes(element)) return element as HTMLElement;
  for (let element = before; element; element = element.previousElementSibling) if (takes(element)) return element as HTMLElement;
  return null;
}

/** The item after a gone item, else the one before it, still in their list, that takes the focus. */
const itemBeside = (beside: Beside, options: FocusShown) =>
  firstTaking(
    stillBeside(beside).filter((element): element is HTMLElement => element instanceof HTMLElement && element.matches('[data-item]')),
    options,
  );

/**
 * Gives the focus back to the place's item, shown again in its own list: the control now at the
 * pressed one's place in it, else its first, else the item itself. Once the item is gone from its
 * list (shown in another list or nowhere): the item now at its place in its list, else the one
 * before it; else the list; else, once the list is gone too, the list now after it, else before
 * it. Never to another item's control, never after the item into another list.
 */
function returnToItem(place: FocusPlace, item: ItemPlace, area: HTMLElement, options: FocusShown): HTMLElement | null {
  const { control } = place;
  const shown = control.isConnected ? control.closest<HTMLElement>('[data-item]') : shownItem(item, area);
  if (shown) {
    const taker = control.isConnected
      ? nearestInTree(control, shown, options)
      : firstTaking([tabStops(shown)[item.index], ...tabStops(shown)], options);
    if (taker) return taker;
    if (tryFocus(shown, options)) return shown;
  }
  const besideItem = itemBeside(item.beside, options);
  if (besideItem) return besideItem;
  if (tryFocus(item.holder, options)) return item.holder;
  return item.holder?.isConnected ? null : listBeside(item.besideHolder, options);
}

/**
 * Gives the focus back to the place's control, and returns the element that took it. When that
 * control belongs to an item, the item or its list take it (`returnToItem`). Else, when the
 * control is disabled or hidden, the nearest Tab stop in the tree takes it (within its parent
 * first, the one before first); when it is gone, the stop that now follows its nearest former
 * neighbour before it that is still there (the one now in its place), else the nearest before.
 * Only the stops within `area` may take it, when an area is given; null when none did. The
 * control that takes it shows the focus ring when the place's control showed it.
 */
export function returnFocus(place: FocusPlace, area: HTMLElement = document.body): HTMLElement | null {
  const { control } = place;
  const options: FocusShown = { focusVisible: place.ring };
  if (tryFocus(control, options)) return control;
  if (place.item) return returnToItem(place, place.item, area, options);
  if (control.isConnected) return nearestInTree(control, area, options);
  const stops = tabStops(area);
  const neighbour = place.earlier.find((stop) => stop.isConnected && area.contains(stop));
  const found = neighbour ? stops.findIndex((stop) => precedes(neighbour, stop) && !neighbour.contains(stop)) : 0;
  const next = found < 0 ? stops.length : found;
  return firstTaking([...stops.slice(next), ...stops.slice(0, next).reverse()], options);
}
