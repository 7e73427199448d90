// The current slide's line: grows linearly from empty to full over the slide's duration, from the
// moment it is drawn, and stops where it is while not running.
//
// The growth is stepped by a timer, about one pixel of the line per step, instead of a style
// sheet animation: a running animation makes the engine draw and compose the window at the
// screen's full rate, which on a software-drawn display costs a large share of a core for a line
// three pixels high. A step changes only the line's transform (no layout).
import { useEffect, useRef } from 'react';

/** Steps no shorter than this, whatever the line's width. */
const shortestStepMs = 40;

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
    const stepMs = Math.max(shortestStepMs, durationMs / Math.max(1, element.clientWidth));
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
