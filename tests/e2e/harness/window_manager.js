import { startGroup, stopGroup } from './processes.js';
import { waitFor } from './wait.js';

const READY = 'zumi-window-manager-ready';

// Openbox on the test's display: without a window manager X never reports a window as
// minimised. Resolves once it manages the screen.
export async function startWindowManager() {
  const child = startGroup('openbox', ['--sm-disable', '--startup', `echo ${READY}`], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const ready = waitFor(() => child.output.includes(READY), { what: 'the window manager' });
  const outcome = await Promise.race([
    ready.then(() => 'ready', (error) => error),
    child.exited.then(() => new Error(`openbox ended: ${child.output}`)),
  ]);
  if (outcome !== 'ready') {
    await stopGroup(child);
    throw outcome;
  }
  return { stop: () => stopGroup(child) };
}
