// Runs the page's keeper of the keyboard's focus (`ui/focusKeeper.ts`) for as long as the frame
// lives, with the main area to take the focus when a change opens another view.
import { useLayoutEffect, useRef } from 'react';
import { useStore } from '../store/StoreProvider';
import { keepFocus } from '../ui/focusKeeper';

export function FocusKeeper() {
  const { route, scrollRef } = useStore();
  const shown = useRef(route);
  useLayoutEffect(() => {
    shown.current = route;
  }, [route]);
  useLayoutEffect(() => keepFocus({ mainArea: () => scrollRef.current, view: () => shown.current }), [scrollRef]);
  return null;
}
