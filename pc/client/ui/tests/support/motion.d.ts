/** Resolves, in the page, once the motions that move, size or fade `element` have ended. */
export function motionsEnded(element: Element): Promise<void>;
