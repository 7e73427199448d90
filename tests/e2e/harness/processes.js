import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { rm, stat } from 'node:fs/promises';
import os from 'node:os';

import { waitFor } from './wait.js';

// Groups still running. A test that runs out of time is ended by the test runner with SIGTERM,
// before its own clean-up runs: its groups end with it, so that no window manager or driver is
// left behind on the display for the next test.
const running = new Set();

// Signals a process (a negative id: a process group) that may have ended already. Where an init
// reaps every orphan at once (systemd, tini), an ended process is gone, not a zombie, and the
// signal finds nobody: that is no failure.
export function signalIfRunning(pid, signal) {
  try {
    process.kill(pid, signal);
  } catch (error) {
    if (error.code !== 'ESRCH') throw error;
  }
}

function signalGroup(child, signal) {
  signalIfRunning(-child.pid, signal);
}

process.once('exit', () => {
  for (const child of running) signalGroup(child, 'SIGKILL');
});
for (const signal of ['SIGTERM', 'SIGINT']) {
  process.once(signal, () => process.exit(128 + os.constants.signals[signal]));
}

// Starts a helper process in its own process group, so that stopping it also ends whatever it
// started (a driver's program, for example). Output is kept for error messages.
export function startGroup(command, args, options = {}) {
  const child = spawn(command, args, { ...options, detached: true });
  running.add(child);
  child.output = '';
  for (const stream of [child.stdout, child.stderr]) {
    stream?.setEncoding('utf8');
    stream?.on('data', (text) => {
      child.output = (child.output + text).slice(-8192);
    });
  }
  child.exited = once(child, 'exit').then(([code, signal]) => {
    running.delete(child);
    return { code, signal };
  });
  return child;
}

// Ends the process group and waits for its leader.
export async function stopGroup(child, signal = 'SIGTERM') {
  if (child.exitCode === null && child.signalCode === null) signalGroup(child, signal);
  await child.exited;
}

// Starts a server in its own process group and resolves, once its `socket` file exists (or, for a
// server that names its socket itself, once the function `socket` resolves to true), to a
// function that stops it and removes `folder` (made for it, its socket inside). Rejects, the
// server stopped and `folder` removed, if it ends first. `what` names it in errors.
export async function startServer(command, args, { folder, socket, what, ...options }) {
  const child = startGroup(command, args, { ...options, stdio: ['ignore', 'pipe', 'pipe'] });
  const stop = async () => {
    await stopGroup(child);
    await rm(folder, { recursive: true, force: true });
  };
  try {
    await Promise.race([
      waitFor(typeof socket === 'function' ? socket : () => stat(socket).then(() => true, () => false), { what }),
      child.exited.then(() => Promise.reject(new Error(`${what} ended: ${child.output}`))),
    ]);
  } catch (error) {
    await stop();
    throw error;
  }
  return stop;
}
