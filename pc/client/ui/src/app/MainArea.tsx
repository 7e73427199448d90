// The scrollable main area: the one view of the current route.
import { useStore } from '../store/StoreProvider';
import { viewFor } from './routeViews';

export function MainArea() {
  const { route, scrollRef } = useStore();
  return (
    <main ref={scrollRef} className="scroll-area relative z-10 min-h-0 min-w-0 flex-1">
      {viewFor(route)}
    </main>
  );
}
