// The scrollable main area: the one view of the current route, each view inside its own error
// boundary, which starts over with the view. Each change of route fades the area in. A control of
// the view that opened another view goes with it: the area then takes the keyboard's focus, so that
// it never falls to the page's body and the next Tab starts at the new view's first control.
import { isValidElement, useEffect, useLayoutEffect, useRef } from 'react';
import { prefersReducedMotion, viewChangeEasing, viewFadeMs } from '../lib/motion';
import { useStore } from '../store/StoreProvider';
import { focusOnBody } from '../ui/focusPlace';
import { viewFor } from './routeViews';
import { ErrorBoundary } from './ErrorBoundary';

export function MainArea() {
  const { route, scrollRef } = useStore();
  const view = viewFor(route);
  const shownRoute = useRef(route);
  const focusWasInView = useRef(false);
  useEffect(() => {
    const noteFocus = (event: FocusEvent) => {
      focusWasInView.current = !!scrollRef.current?.contains(event.target as Node);
    };
    document.addEventListener('focusin', noteFocus);
    return () => document.removeEventListener('focusin', noteFocus);
  }, [scrollRef]);
  useLayoutEffect(() => {
    if (shownRoute.current === route) return;
    shownRoute.current = route;
    if (focusWasInView.current && focusOnBody()) scrollRef.current?.focus({ preventScroll: true });
    if (prefersReducedMotion()) return;
    scrollRef.current?.animate?.([{ opacity: 0 }, { opacity: 1 }], { duration: viewFadeMs, easing: viewChangeEasing });
  }, [route, scrollRef]);
  return (
    <main ref={scrollRef} tabIndex={-1} className="scroll-area relative z-10 min-h-0 min-w-0 flex-1 outline-none">
      <ErrorBoundary key={isValidElement(view) ? view.key : null}>{view}</ErrorBoundary>
    </main>
  );
}
