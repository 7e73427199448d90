// The current slide's line: grows linearly from empty to full over the slide's duration, from the
// moment it is drawn, and stops where it is while not running.
//
// The growth is stepped by a timer instead of a style sheet animation: a running animation makes
// the engine draw at the screen's full rate, and a stepped one (steps()) costs more than this
// timer. A step changes only the line's transform (no layout), yet each costs the engine a whole
// frame (some 3-4 ms of processor time between the page and the window, whatever the size of what
// changed, measured the same in a bare engine window), so the number of steps is the line's cost:
// at four steps a second, a line of the thumbnails' width grows a few pixels a step.
import { useEffect, useRef } from 'react';

/** Pixels of the line's width per step, at least: a narrow line steps as often as it shows. */
const pixelsPerStep = 2;
/** Steps no shorter than this, whatever the line's width: four a second. */
const shortestStepMs = 250;

export function SlideLine({ durationMs, running }: { durationMs: number; running: boolean }) {
  const line = useRef<HTMLSpanElement>(null);
  // Time grown so far; kept while the line stops, and from one run to the next.
  const grown = useRef(0);

  useEffect(() => {
    const element = line.current;
    if (!running || !element || grown.current >= durationMs) return;
    const startedAt = Date.now() - grown.current;
    const draw = () => {
      grown.current = Math.min(durationMs, Date.now() - startedAt);
      element.style.transform = `scaleX(${grown.current / durationMs})`;
    };
    const stepMs = Math.max(shortestStepMs, (durationMs * pixelsPerStep) / Math.max(1, element.clientWidth));
    const timer = setInterval(() => {
      draw();
      if (grown.current >= durationMs) clearInterval(timer);
    }, stepMs);
    return () => {
      clearInterval(timer);
      draw();
    };
  }, [durationMs, running]);

  return <span ref={line} data-testid="slide-progress" className="hero-progress block h-full rounded-full bg-accent" />;
}
