// How long a test waits for what the page or the browser does in its own time: far above what it
// takes on a busy machine, so that it is used up only when a test fails.
export const patienceMs = 60_000;

// The bound on one whole browser test (or its set-up), which may wait several times.
export const browserTestMs = 3 * patienceMs;
