// Keeps the keyboard's focus in a list whose rows go away under it (a friend removed, a request
// accepted): when the focused control leaves the page with its row, the control that now stands
// at its place in the container's Tab order takes the focus, or the last one when none follows.
import { useLayoutEffect, useRef, type FocusEvent } from 'react';
import { focusOnBody, tabStops } from './focusPlace';

export function useFocusSuccessor<Container extends HTMLElement>() {
  const container = useRef<Container>(null);
  const last = useRef<{ element: Element; place: number } | null>(null);
  const controls = () => (container.current ? tabStops(container.current) : []);

  // After every drawing: a focused control removed with its row leaves the focus on the body.
  useLayoutEffect(() => {
    const lost = last.current;
    if (!lost || lost.element.isConnected || !focusOnBody()) return;
    last.current = null;
    const all = controls();
    all[Math.min(lost.place, all.length - 1)]?.focus();
  });

  const onFocus = (event: FocusEvent) => {
    last.current = { element: event.target, place: controls().indexOf(event.target as HTMLElement) };
  };
  // A focus that leaves for elsewhere is the user's move, not a row going away.
  const onBlur = (event: FocusEvent) => {
    if (!container.current?.contains(event.relatedTarget as Node | null)) last.current = null;
  };

  return { container, onFocus, onBlur };
}
