// The clock's time for a text drawn from it (an age such as "il y a 5 minutes"), with the
// component drawn again at the moment that text next changes. One wait per shown text, for that
// moment rather than a fixed tick (`runAt`: a wait longer than a timer holds is several in turn),
// and only while the component is mounted: a shut panel costs nothing.
import { useEffect, useReducer } from 'react';
import { runAt, type Timers } from './timers';

/**
 * The time of `timers` for this draw. `changesAt(now)` gives the moment what is drawn from it
 * next changes (undefined: never); the component draws again then.
 */
export function useLiveNow(timers: Timers, changesAt: (now: number) => number | undefined): number {
  const [draws, redraw] = useReducer((count: number) => count + 1, 0);
  const now = timers.now();
  const at = changesAt(now);
  // `draws` starts the wait again should it have ended before the text changed.
  useEffect(() => (at === undefined ? undefined : runAt(timers, at, redraw)), [timers, at, draws]);
  return now;
}
