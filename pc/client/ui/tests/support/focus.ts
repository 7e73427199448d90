// What the page's engine does to a control disabled while it holds the keyboard's focus: it blurs
// it, with no related target, while the control is still in the page. happy-dom neither does it
// nor lets a disabled control blur, so the focus is dropped by hand.
import { PropertySymbol } from 'happy-dom';

/** Blurs the focused `control` as the engine does, leaving the focus on the page's body. */
export function engineBlur(control: HTMLElement): void {
  (document as unknown as Record<symbol, unknown>)[PropertySymbol.activeElement] = null;
  control.dispatchEvent(new FocusEvent('blur', { relatedTarget: null }));
  control.dispatchEvent(new FocusEvent('focusout', { bubbles: true, relatedTarget: null }));
}

/** Until the returned function is called, a control disabled under the focus loses it as in the engine. */
export function blurDisabledLikeTheEngine(): () => void {
  const observer = new MutationObserver(() => {
    const active = document.activeElement;
    if (active instanceof HTMLElement && active.matches(':disabled')) engineBlur(active);
  });
  observer.observe(document.body, { subtree: true, attributes: true, attributeFilter: ['disabled'] });
  return () => observer.disconnect();
}

/**
 * Moves the focus from the focused `control` to `next` as the engine does for Tab, a press or a
 * script's focus(): blur and `focusout` towards `next`, the page's microtasks (a change the blur
 * made is seen by the observers), then the focus and `focusin` on `next`, unless a script took the
 * focus meanwhile (the engine then gives up the move).
 */
export async function engineMove(control: HTMLElement, next: HTMLElement): Promise<void> {
  (document as unknown as Record<symbol, unknown>)[PropertySymbol.activeElement] = null;
  control.dispatchEvent(new FocusEvent('blur', { relatedTarget: next }));
  control.dispatchEvent(new FocusEvent('focusout', { bubbles: true, relatedTarget: next }));
  await Promise.resolve();
  await Promise.resolve();
  if (document.activeElement === document.body || !document.activeElement) next.focus();
}
