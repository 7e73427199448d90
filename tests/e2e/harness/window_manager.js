import { execFile } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { startGroup, stopGroup } from './processes.js';
import { waitFor } from './wait.js';

const SCRIPT = path.join(path.dirname(fileURLToPath(import.meta.url)), 'window_manager.py');

const windowManager = async (...args) =>
  (await promisify(execFile)('/usr/bin/python3', [SCRIPT, ...args.map(String)])).stdout.trim();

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

// The X id of the window the window manager holds active (0 for none).
export const activeWindow = async () => Number(await windowManager('active'));
// Asks the window manager to activate window `id`, as a task bar does: a minimised window is
// restored and takes the focus.
export const activateWindow = (id) => windowManager('activate', id);
