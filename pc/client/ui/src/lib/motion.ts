// The motion of a change of view: the new view fades in and the marked tab's line moves to its
// tab, with the same easing. Both are drawn by the page itself (Web Animations on one element
// each): a document view transition would cost the web process some 50 MB at every change of
// view on WebKitGTK (docs/page-performance.md).

export const viewChangeEasing = 'cubic-bezier(0.2, 0, 0, 1)';
export const viewFadeMs = 180;
export const tabLineMs = 260;

export function prefersReducedMotion(): boolean {
  return window.matchMedia?.('(prefers-reduced-motion: reduce)').matches ?? false;
}
