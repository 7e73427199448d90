// Keeps the keyboard inside a modal dialog while it is open: Tab and Shift+Tab go round its own
// controls (a focus that fell to the page's body comes back in on Tab, one that moved to the page
// behind goes round to the dialog's other end), and no key reaches the page behind
// it: keys aimed outside it do nothing, and its own Escape and Ctrl or Meta chords do not reach
// the page's shortcuts (Ctrl+K) or the pop-ups behind it. The engine's own handling of keys in
// the dialog's fields (copy, paste, select all) stays.
import { useEffect, type RefObject } from 'react';
import { tabStops } from './focusPlace';

function wrapTab(dialog: HTMLElement, event: KeyboardEvent) {
  const stops = tabStops(dialog);
  if (stops.length === 0) return;
  const first = stops[0];
  const last = stops[stops.length - 1];
  const active = document.activeElement;
  const inside = active instanceof Node && dialog.contains(active);
  let next: HTMLElement | undefined;
  if (!inside) next = event.shiftKey ? last : first;
  else if (event.shiftKey && active === first) next = last;
  else if (!event.shiftKey && active === last) next = first;
  if (!next) return;
  event.preventDefault();
  next.focus();
}

export function useModalKeys(dialog: RefObject<HTMLElement | null>, open: boolean): void {
  useEffect(() => {
    if (!open) return;
    const onKey = (event: KeyboardEvent) => {
      const own = dialog.current;
      if (!own) return;
      if (event.key === 'Tab') return wrapTab(own, event);
      const inside = event.target instanceof Node && own.contains(event.target);
      if (!inside) event.preventDefault();
      if (!inside || event.key === 'Escape' || event.ctrlKey || event.metaKey) event.stopPropagation();
    };
    // A focus that still leaves (the engine moving it before the key is seen as Shift+Tab) goes
    // round to the dialog's other end.
    let lastInside: Node | null = null;
    const onFocusIn = (event: FocusEvent) => {
      const own = dialog.current;
      if (!own || !(event.target instanceof Node)) return;
      if (own.contains(event.target)) {
        lastInside = event.target;
        return;
      }
      const stops = tabStops(own);
      (lastInside === stops[0] ? stops.at(-1) : stops[0])?.focus();
    };
    // Seen first, on the way down, so that no listener of the page hears a stopped key.
    window.addEventListener('keydown', onKey, true);
    document.addEventListener('focusin', onFocusIn, true);
    return () => {
      window.removeEventListener('keydown', onKey, true);
      document.removeEventListener('focusin', onFocusIn, true);
    };
  }, [dialog, open]);
}
