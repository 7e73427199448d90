import { describe, expect, it } from 'vitest';
import { longestTimerMs } from '../../src/lib/timers';
import { manualTimers, testClockStart } from '../support/store';

describe('the hand-driven timers', () => {
  it.each([-1, NaN, longestTimerMs + 1, Infinity])('refuse a delay of %s ms, which the engine would not hold', (ms) => {
    const timers = manualTimers();
    expect(() => timers.setTimeout(() => {}, ms)).toThrow(RangeError);
    expect(() => timers.setInterval(() => {}, ms)).toThrow(RangeError);
    expect(timers.pending()).toBe(0);
  });

  it('run what falls due by time, those of one moment in the order set, intervals each period', () => {
    const timers = manualTimers();
    const ran: string[] = [];
    const mark = (name: string) => () => ran.push(`${name} at ${timers.now() - testClockStart}`);
    timers.setInterval(mark('tick'), 400);
    timers.setTimeout(mark('first'), 800);
    timers.setTimeout(mark('at once'), 0);
    timers.setTimeout(mark('second'), 800);
    timers.setTimeout(mark('longest'), longestTimerMs);
    timers.advance(1000);
    expect(ran).toEqual(['at once at 0', 'tick at 400', 'tick at 800', 'first at 800', 'second at 800']);
    expect([timers.now() - testClockStart, timers.pending()]).toEqual([1000, 2]);
  });
});
