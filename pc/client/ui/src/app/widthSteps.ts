// The main area's width steps, marked on the area as `data-width` ("sm lg xl 2xl", the steps its
// width reaches), for the views' width variants (`main-lg:` and the others, in the style sheet).
// Set from the area's own width: once at the start, then by a resize observer, whose changes
// are drawn in the same frame. A view that opens finds the steps already marked and its styles
// resolve without a layout first (a container query asks for one, which drops the offset that
// going back to the catalogue keeps).
import { useLayoutEffect, type RefObject } from 'react';

/** Each step and the least width, in CSS pixels, that reaches it. */
const steps: [name: string, least: number][] = [
  ['sm', 640],
  ['lg', 1024],
  ['xl', 1280],
  ['2xl', 1536],
];

/** The steps a width reaches, as `data-width` lists them. */
export const widthSteps = (width: number) =>
  steps
    .filter(([, least]) => width >= least)
    .map(([name]) => name)
    .join(' ');

/** Keeps `data-width` on the element of `ref` to the steps its content width reaches. */
export function useWidthSteps(ref: RefObject<HTMLElement | null>): void {
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const mark = (width: number) => element.setAttribute('data-width', widthSteps(width));
    mark(element.clientWidth);
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(([entry]) => entry && mark(entry.contentRect.width));
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
}
