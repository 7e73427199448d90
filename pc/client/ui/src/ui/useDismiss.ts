// The shutting of a pop-up (a menu, a panel under its trigger): a mouse press outside its own
// element (trigger and pop-up together) or Escape shuts it while it is open. Whatever shuts it
// through the returned function gives the focus back to the trigger when the focus was inside;
// a focus elsewhere stays where it is.
import { useCallback, useEffect, type RefObject } from 'react';

export function useDismiss(
  own: RefObject<HTMLElement | null>,
  trigger: RefObject<HTMLElement | null>,
  open: boolean,
  shut: () => void,
): () => void {
  const close = useCallback(() => {
    if (own.current?.contains(document.activeElement)) trigger.current?.focus();
    shut();
  }, [own, trigger, shut]);

  useEffect(() => {
    if (!open) return;
    const onPress = (event: MouseEvent) => {
      if (!own.current?.contains(event.target as Node)) close();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') close();
    };
    document.addEventListener('mousedown', onPress);
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('mousedown', onPress);
      document.removeEventListener('keydown', onKey);
    };
  }, [own, open, close]);

  return close;
}
