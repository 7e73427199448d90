import { describe, expect, it, vi } from 'vitest';
import { manualTimers, testClockStart } from '../../tests/support/store';
import { longestTimerMs, runAt } from './timers';

describe('running at a moment', () => {
  it.each([
    ['a moment already past', -5, 1],
    ['1 ms ahead', 1, 1],
    ['the longest wait a timer holds', longestTimerMs, longestTimerMs],
    ['a millisecond more than a timer holds', longestTimerMs + 1, longestTimerMs + 1],
    ['three times what a timer holds', 3 * longestTimerMs, 3 * longestTimerMs],
  ])('runs once for %s, at that moment', (_, ahead, runsIn) => {
    const timers = manualTimers();
    const run = vi.fn();
    runAt(timers, testClockStart + ahead, run);
    timers.advance(runsIn - 1);
    expect(run).not.toHaveBeenCalled();
    timers.advance(1);
    expect(run).toHaveBeenCalledTimes(1);
    expect(timers.pending()).toBe(0);
  });

  it.each([
    ['NaN', NaN],
    ['Infinity', Infinity],
    ['-Infinity', -Infinity],
  ])('waits for nothing at %s: no timer, never a run', (_, at) => {
    const timers = manualTimers();
    const run = vi.fn();
    const cancel = runAt(timers, at, run);
    expect(timers.pending()).toBe(0);
    timers.advance(3 * longestTimerMs);
    cancel();
    expect(run).not.toHaveBeenCalled();
  });

  it.each([
    ['before its first timer ends', 0],
    ['after its first timer ended', longestTimerMs],
  ])('runs nothing once cancelled %s', (_, before) => {
    const timers = manualTimers();
    const run = vi.fn();
    const cancel = runAt(timers, testClockStart + 2 * longestTimerMs, run);
    timers.advance(before);
    cancel();
    timers.advance(2 * longestTimerMs);
    expect(run).not.toHaveBeenCalled();
    expect(timers.pending()).toBe(0);
  });
});
