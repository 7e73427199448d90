// Route changes: a bounded history for the back button, applied as view transitions.
import { flushSync } from 'react-dom';
import type { Route } from './types';

/** The 20 newest earlier routes plus the route last left. */
export const historyLimit = 21;

export function pushed(history: readonly Route[], current: Route): Route[] {
  return [...history.slice(-(historyLimit - 1)), current];
}

/**
 * Runs `change` as a document view transition whose update step renders the result at once;
 * runs it at once under reduced motion or where the browser has no view transitions.
 */
export function withViewTransition(change: () => void): void {
  const reduced = window.matchMedia?.('(prefers-reduced-motion: reduce)').matches ?? false;
  if (reduced || typeof document.startViewTransition !== 'function') {
    change();
    return;
  }
  document.startViewTransition(() => flushSync(change));
}
