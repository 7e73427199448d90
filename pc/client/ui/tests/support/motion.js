// Runs inside a page (a browser test's evaluate, an end-to-end test's script): resolves once the
// motions that move, size or fade `element` have ended, so that a box or a style read next is the
// final one. Those are the animations and transitions that run on the element, on an element
// around it (whose transform or opacity carries it along) or inside it, and that end: endless
// ones (a pulsing placeholder) and paused ones are left out. An ended motion may start the next
// one, so the check runs again until nothing moves. Plain JavaScript, self-contained: its source
// is what the page runs.
export async function motionsEnded(element) {
  const related = (target) => target != null && (target.contains(element) || element.contains(target));
  for (;;) {
    const moving = document.getAnimations().filter(
      (animation) =>
        animation.playState === 'running' &&
        related(animation.effect?.target) &&
        animation.effect.getComputedTiming().endTime !== Infinity,
    );
    if (moving.length === 0) return;
    // A motion cancelled meanwhile (its element gone) rejects; the next round no longer finds it.
    await Promise.all(moving.map((animation) => animation.finished.catch(() => undefined)));
  }
}
