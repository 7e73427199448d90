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
