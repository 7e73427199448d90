// The scrollable main area: the one view of the current route, each view inside its own error
// boundary, which starts over with the view.
import { isValidElement } from 'react';
import { useStore } from '../store/StoreProvider';
import { viewFor } from './routeViews';
import { ErrorBoundary } from './ErrorBoundary';

export function MainArea() {
  const { route, scrollRef } = useStore();
  const view = viewFor(route);
  return (
    <main ref={scrollRef} className="scroll-area relative z-10 min-h-0 min-w-0 flex-1">
      <ErrorBoundary key={isValidElement(view) ? view.key : null}>{view}</ErrorBoundary>
    </main>
  );
}
