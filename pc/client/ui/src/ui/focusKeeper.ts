// The page's one keeper of the keyboard's focus. It notes the place of the focused control (the
// control and the page's Tab stops around it) whenever the focus moves and after every change of
// the page; when a change disables, hides or removes that control and the focus falls to the
// page's body, it gives the focus to the nearest control (`focusPlace.ts`; for a control of the
// main area, the nearest one in that area, else the area itself), or to the main area when the
// change opened another view. A control disabled for a while (its command under way)
// lends the focus to its neighbour meanwhile: enabled again, it takes the focus back; removed,
// it hands it to the control now in its place; a focus the user moved ends the loan.
// Two falls are the user's and stay on the body: after a press of the pointer on a bare part of
// the page, and when a control lets the focus go (`letFocusGo`, the search box's Escape).
import { focusLost, focusTarget, focusedPlace, returnFocus, type FocusPlace } from './focusPlace';

export interface KeeperOptions {
  /** The main area, which takes the focus when a change opened another view. */
  mainArea(): HTMLElement | null;
  /** The view shown: a new value means another view opened. */
  view(): unknown;
}

interface Kept extends FocusPlace {
  view: unknown;
  /** The main area, when the control was in it. */
  area: HTMLElement | null;
}

/** The keeper running in this document, for `letFocusGo`. */
let running: { release(): void } | null = null;

/** Takes the focus from `element` and leaves it on the page's body. */
export function letFocusGo(element: HTMLElement): void {
  running?.release();
  element.blur();
}

/** Keeps the focus on the page until the returned function stops it. */
export function keepFocus(options: KeeperOptions): () => void {
  let kept: Kept | null = null;
  /** The place of a control disabled under the focus, and the control that took it meanwhile. */
  let loan: { lender: Kept; borrower: HTMLElement } | null = null;
  /** Set while the keeper itself moves the focus. */
  let moving = false;
  let timer: ReturnType<typeof setTimeout> | undefined;

  const note = () => {
    const place = focusedPlace();
    const main = options.mainArea();
    kept = place && { ...place, view: options.view(), area: main?.contains(place.control) ? main : null };
  };

  const move = <T>(focus: () => T): T => {
    moving = true;
    try {
      return focus();
    } finally {
      moving = false;
    }
  };

  const settle = () => {
    const place = kept;
    if (!place) return;
    if (!focusLost(place)) {
      giveBack();
      note();
      return;
    }
    const main = options.mainArea();
    if (options.view() !== place.view && main) {
      move(() => main.focus({ preventScroll: true }));
      note();
      return;
    }
    const taker = restore(place);
    note();
    if (taker && taker !== place.control && place.control.isConnected) loan = { lender: place, borrower: taker };
  };

  /** The focus lent goes back to its lender once enabled again, or to its place once it is gone. */
  const giveBack = () => {
    if (!loan || document.activeElement !== loan.borrower) return;
    const { lender } = loan;
    if (lender.control.isConnected && lender.control.matches(':disabled')) return;
    loan = null;
    restore(lender);
  };

  /** Gives the focus back to a place (within the main area for one of its controls); returns the taker. */
  const restore = (place: Kept) =>
    move(() => {
      const taker = returnFocus(place, place.area ?? undefined);
      if (taker || !place.area) return taker;
      place.area.focus({ preventScroll: true });
      return place.area;
    });

  const onFocusIn = () => {
    if (!moving) loan = null;
    note();
  };
  // Towards nothing: a control disabled or hidden under the focus, or a script's blur.
  const onFocusOut = (event: FocusEvent) => {
    if (event.relatedTarget !== null) return;
    clearTimeout(timer);
    timer = setTimeout(settle, 0);
  };
  const onPress = (event: MouseEvent) => {
    if (!(event.target instanceof Element) || !focusTarget(event.target)) release();
  };
  const release = () => {
    kept = null;
    loan = null;
  };

  const changes = new MutationObserver(settle);
  changes.observe(document.body, {
    subtree: true,
    childList: true,
    attributes: true,
    attributeFilter: ['disabled', 'hidden', 'inert', 'aria-hidden'],
  });
  document.addEventListener('focusin', onFocusIn, true);
  document.addEventListener('focusout', onFocusOut, true);
  document.addEventListener('mousedown', onPress, true);
  running = { release };
  note();
  return () => {
    changes.disconnect();
    clearTimeout(timer);
    document.removeEventListener('focusin', onFocusIn, true);
    document.removeEventListener('focusout', onFocusOut, true);
    document.removeEventListener('mousedown', onPress, true);
    if (running?.release === release) running = null;
  };
}
