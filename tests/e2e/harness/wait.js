import { setTimeout as sleep } from 'node:timers/promises';

// How long a test waits for what the programs do in their own time: far above what it takes on a
// busy machine, so that it is used up only when a test fails.
export const PATIENCE_MS = 60_000;

// How long a single check may stay unanswered past the deadline (a WebDriver command that
// never answers) before the wait gives up instead of hanging.
const UNANSWERED_CHECK_GRACE_MS = 5_000;

// Polls `probe` until it returns a value other than undefined/false/null, or throws after
// `timeoutMs` with `what` in the message. A check that never settles ends the wait too.
export async function waitFor(probe, { timeoutMs = PATIENCE_MS, intervalMs = 50, what = 'condition' } = {}) {
  const deadline = Date.now() + timeoutMs;
  let lastError;
  for (;;) {
    try {
      const limit = Math.max(deadline - Date.now(), 0) + UNANSWERED_CHECK_GRACE_MS;
      const value = await withTimeout(Promise.resolve().then(probe), limit, 'a check did not answer');
      if (value !== undefined && value !== false && value !== null) return value;
    } catch (error) {
      lastError = error;
    }
    if (Date.now() > deadline) {
      const reason = lastError ? `: ${lastError.message}` : '';
      throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}${reason}`);
    }
    await sleep(intervalMs);
  }
}

// Rejects with `message` when `promise` has not settled within `timeoutMs`.
export async function withTimeout(promise, timeoutMs, message) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(message)), timeoutMs);
  });
  try {
    return await Promise.race([promise, timeout]);
  } finally {
    clearTimeout(timer);
  }
}
