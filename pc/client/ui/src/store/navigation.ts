// Route changes: a bounded history for the back button.
import type { Route } from './types';

/** The 20 newest earlier routes plus the route last left. */
export const historyLimit = 21;

export function pushed(history: readonly Route[], current: Route): Route[] {
  return [...history.slice(-(historyLimit - 1)), current];
}
