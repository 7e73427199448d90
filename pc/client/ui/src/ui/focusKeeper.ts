// The page's one keeper of the keyboard's focus. It notes the place of the focused control (the
// control, the Tab stops just before it, its item and its area) whenever the focus moves and after
// every change of the page; when a change disables, hides or removes that control and the focus
// falls to the page's body, it gives the focus back (`focusPlace.ts`): to the control's item, or
// the item or list now at its place in the same list; else to the nearest control within the
// control's area (the main area, a panel marked `data-focus-area`, a modal dialog), else the area
// itself; to the area's opener (`data-opens`) once the area is gone; to the main area when the
// change opened another view. A control whose command is under way is not disabled but marked
// busy (`pressable.ts`): it keeps the focus, and the keeper has nothing to give back.
// A focus move under way (from a `focusout` towards a control to that control's `focusin`) is
// never a fall. Two falls are the user's and stay on the body: after a press of the pointer on a
// bare part of the page that opens no other view, and when a control lets the focus go
// (`letFocusGo`, the search box's Escape).
import { focusLost, focusOnBody, focusTarget, focusedPlace, returnFocus, type FocusPlace, type FocusShown } from './focusPlace';

export interface KeeperOptions {
  /** The main area, which takes the focus when a change opened another view. */
  mainArea(): HTMLElement | null;
  /** The view shown: a new value means another view opened. */
  view(): unknown;
}

interface Kept extends FocusPlace {
  view: unknown;
  /** The area the control was in: null for the rest of the page. */
  area: HTMLElement | null;
}

/** The keeper running in this document, for `letFocusGo`. */
let running: { release(): void } | null = null;

/** Takes the focus from `element` and leaves it on the page's body. */
export function letFocusGo(element: HTMLElement): void {
  running?.release();
  element.blur();
}

/** The area of the page that holds `control`: its modal dialog or its panel. */
const areaOf = (control: HTMLElement) => control.closest<HTMLElement>('[aria-modal="true"], [data-focus-area]');

/** The control that opens `area` (one naming it in `data-opens`, kept while the area is gone). */
const openerOf = (area: HTMLElement) =>
  area.id ? document.querySelector<HTMLElement>(`[data-opens="${area.id}"]`) : null;

/** Keeps the focus on the page until the returned function stops it. */
export function keepFocus(options: KeeperOptions): () => void {
  let kept: Kept | null = null;
  /** Set from a `focusout` towards a control until that control's `focusin`. */
  let heading = false;
  /** Set from a press on a bare part of the page to the next task. */
  let barePress = false;
  /** Set from a press of the pointer to the next key: the focus given back meanwhile shows no ring. */
  let pointerLast = false;
  /** The view shown when a press on a bare part took the focus: another view opened gives it to the main area. */
  let fallen: { view: unknown } | null = null;
  let timer: ReturnType<typeof setTimeout> | undefined;

  const note = () => {
    const place = focusedPlace();
    if (place) fallen = null;
    kept = place && { ...place, view: options.view(), area: areaOf(place.control) };
  };

  const toMainArea = () => {
    const main = options.mainArea();
    if (!main) return false;
    main.focus({ preventScroll: true, focusVisible: !pointerLast } as FocusShown);
    return true;
  };

  const settle = () => {
    if (heading) return;
    const place = kept;
    if (!place) {
      if (fallen && focusOnBody() && options.view() !== fallen.view && toMainArea()) note();
      return;
    }
    if (focusLost(place)) {
      const otherView = options.view() !== place.view;
      if (!otherView || !toMainArea()) restore(place);
    }
    note();
  };

  /**
   * Gives the focus back to a place within its area, else to the area, else to the area's opener.
   * It shows the ring when the place's control showed it, unless the pointer made the change.
   */
  const restore = (lost: Kept) => {
    const place = { ...lost, ring: lost.ring && !pointerLast };
    const { area } = place;
    if (area && !area.isConnected) {
      const opener = openerOf(area);
      opener?.focus({ preventScroll: true, focusVisible: place.ring } as FocusShown);
      if (document.activeElement !== opener) returnFocus(place);
      return;
    }
    if (!returnFocus(place, area ?? undefined)) area?.focus({ preventScroll: true, focusVisible: place.ring } as FocusShown);
  };

  const onFocusIn = () => {
    heading = false;
    note();
  };
  const onFocusOut = (event: FocusEvent) => {
    clearTimeout(timer);
    // Towards a control: a move under way, which that control's `focusin` ends.
    heading = event.relatedTarget instanceof Element;
    if (!heading && barePress) {
      // The user's own fall, by a press on a bare part of the page.
      fallen = { view: options.view() };
      kept = null;
      return;
    }
    // Towards nothing (a control disabled or hidden under the focus, a script's blur), or a move
    // that never arrived (its control removed meanwhile): looked at on the next task.
    timer = setTimeout(() => {
      heading = false;
      settle();
    }, 0);
  };
  const onKey = () => {
    pointerLast = false;
  };
  const onPress = (event: MouseEvent) => {
    pointerLast = true;
    if (event.target instanceof Element && focusTarget(event.target)) return;
    barePress = true;
    setTimeout(() => (barePress = false), 0);
  };
  const release = () => {
    kept = null;
  };

  const changes = new MutationObserver(() => settle());
  changes.observe(document.body, {
    subtree: true,
    childList: true,
    attributes: true,
    attributeFilter: ['disabled', 'hidden', 'inert', 'aria-hidden'],
  });
  document.addEventListener('focusin', onFocusIn, true);
  document.addEventListener('focusout', onFocusOut, true);
  document.addEventListener('mousedown', onPress, true);
  document.addEventListener('keydown', onKey, true);
  running = { release };
  note();
  return () => {
    changes.disconnect();
    clearTimeout(timer);
    document.removeEventListener('focusin', onFocusIn, true);
    document.removeEventListener('focusout', onFocusOut, true);
    document.removeEventListener('mousedown', onPress, true);
    document.removeEventListener('keydown', onKey, true);
    if (running?.release === release) running = null;
  };
}
