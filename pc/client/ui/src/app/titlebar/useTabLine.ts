// The marked tab's line follows the change of view: it glides from the tab left to the tab
// marked, fades in where no tab was marked before, and fades out where none is marked any more
// (the line then stays, transparent, on the tab left until a tab is marked again).
import { useLayoutEffect, useRef, useState, type RefObject } from 'react';
import { prefersReducedMotion, tabLineMs, viewChangeEasing } from '../../lib/motion';
import type { TabView } from './tabs';

/** A box as `getBoundingClientRect` gives it, reduced to what the glide needs. */
export interface Span {
  left: number;
  width: number;
}

/**
 * The transform (origin at the left) that puts `line`, drawn in the tab `to`, where the same line
 * lies in the tab `from`: same gaps to the tab's sides. Null when a box has no width (no layout).
 */
export function glideStart(line: Span, to: Span, from: Span): string | null {
  const width = from.width - (to.width - line.width);
  if (line.width <= 0 || width <= 0) return null;
  const left = from.left + (line.left - to.left);
  return `translateX(${left - line.left}px) scaleX(${width / line.width})`;
}

export interface TabLine {
  /** Collects each tab's element, the boxes the glide starts from. */
  tabs: RefObject<Map<TabView, HTMLElement>>;
  /** The line of the marked tab. */
  line: RefObject<HTMLSpanElement | null>;
  /** The tab whose line fades out while no tab is marked, if any. */
  leaving: TabView | null;
  leavingLine: RefObject<HTMLSpanElement | null>;
}

export function useTabLine(marked: TabView | null): TabLine {
  const tabs = useRef(new Map<TabView, HTMLElement>());
  const line = useRef<HTMLSpanElement>(null);
  const leavingLine = useRef<HTMLSpanElement>(null);
  const [before, setBefore] = useState(marked);
  const [leaving, setLeaving] = useState<TabView | null>(null);
  if (before !== marked) {
    setBefore(marked);
    setLeaving(marked === null && !prefersReducedMotion() ? before : null);
  }

  const shown = useRef<TabView | null | undefined>(undefined);
  useLayoutEffect(() => {
    const previous = shown.current;
    shown.current = marked;
    if (previous === undefined || previous === marked || prefersReducedMotion()) return;
    const timing = { duration: tabLineMs, easing: viewChangeEasing };
    const from = previous && tabs.current.get(previous);
    const to = marked && tabs.current.get(marked);
    if (line.current && from && to) {
      const start = glideStart(line.current.getBoundingClientRect(), to.getBoundingClientRect(), from.getBoundingClientRect());
      if (start) line.current.animate?.([{ transform: start }, { transform: 'none' }], timing);
    } else if (line.current) {
      line.current.animate?.([{ opacity: 0 }, { opacity: 1 }], timing);
    } else {
      leavingLine.current?.animate?.([{ opacity: 1 }, { opacity: 0 }], { ...timing, fill: 'forwards' });
    }
  }, [marked]);

  return { tabs, line, leaving, leavingLine };
}
