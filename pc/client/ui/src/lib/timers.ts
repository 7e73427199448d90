// The page's clock and timers, injected so that tests drive them by hand, and the longest wait a
// timer of the web engine holds.

/** The longest delay, in ms, of a timer of the web engine (some 24.8 days): a longer one runs at once. */
export const longestTimerMs = 2 ** 31 - 1;

export interface Timers {
  now(): number;
  setTimeout(run: () => void, ms: number): unknown;
  clearTimeout(id: unknown): void;
  setInterval(run: () => void, ms: number): unknown;
  clearInterval(id: unknown): void;
}

export const browserTimers: Timers = {
  now: () => Date.now(),
  setTimeout: (run, ms) => setTimeout(run, ms),
  clearTimeout: (id) => clearTimeout(id as ReturnType<typeof setTimeout>),
  setInterval: (run, ms) => setInterval(run, ms),
  clearInterval: (id) => clearInterval(id as ReturnType<typeof setInterval>),
};

/**
 * Runs `run` once the clock of `timers` reaches `at`, at the earliest 1 ms from now. A wait longer
 * than a timer holds is cut into timers of `longestTimerMs`, each setting the next when it ends.
 * An `at` that is not a finite number (NaN, an infinity) is never reached: no timer is set, `run`
 * never runs and the cancel does nothing. Waited for, NaN would run it at once, -Infinity 1 ms
 * later, Infinity would keep setting timers; `useLiveNow`, waiting again after each run, would
 * draw without end.
 * Returns the function that cancels it.
 */
export function runAt(timers: Timers, at: number, run: () => void): () => void {
  if (!Number.isFinite(at)) return () => {};
  let timer: unknown;
  const wait = () => {
    const left = at - timers.now();
    timer = left > longestTimerMs ? timers.setTimeout(wait, longestTimerMs) : timers.setTimeout(run, Math.max(left, 1));
  };
  wait();
  return () => timers.clearTimeout(timer);
}
