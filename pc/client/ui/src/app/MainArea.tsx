// The scrollable main area: the one view of the current route, each view inside its own error
// boundary, which starts over with the view. Each change of route fades the area in. The area can
// take the keyboard's focus (the focus keeper gives it when a change opens another view, or takes
// away the last list of a view), so that the next Tab starts at the view's first control. A
// control that the focus scrolls to the area's top or bottom edge stops 6 px inside it (its 4 px
// outline and a rounding), so that the outline shows whole above the download bar. The views'
// width variants follow the area's width (`widthSteps.ts`).
import { isValidElement, useLayoutEffect, useRef } from 'react';
import { prefersReducedMotion, viewChangeEasing, viewFadeMs } from '../lib/motion';
import { useStore } from '../store/StoreProvider';
import { viewFor } from './routeViews';
import { ErrorBoundary } from './ErrorBoundary';
import { useWidthSteps } from './widthSteps';

export function MainArea() {
  const { route, scrollRef } = useStore();
  const view = viewFor(route);
  const shownRoute = useRef(route);
  useWidthSteps(scrollRef);
  useLayoutEffect(() => {
    if (shownRoute.current === route) return;
    shownRoute.current = route;
    if (prefersReducedMotion()) return;
    scrollRef.current?.animate?.([{ opacity: 0 }, { opacity: 1 }], { duration: viewFadeMs, easing: viewChangeEasing });
  }, [route, scrollRef]);
  return (
    <main ref={scrollRef} tabIndex={-1} data-focus-area className="scroll-area relative z-10 min-h-0 min-w-0 flex-1 scroll-py-1.5">
      <ErrorBoundary key={isValidElement(view) ? view.key : null}>{view}</ErrorBoundary>
    </main>
  );
}
