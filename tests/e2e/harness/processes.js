import { spawn } from 'node:child_process';
import { once } from 'node:events';

// Starts a helper process in its own process group, so that stopping it also ends whatever it
// started (a driver's program, for example). Output is kept for error messages.
export function startGroup(command, args, options = {}) {
  const child = spawn(command, args, { ...options, detached: true });
  child.output = '';
  for (const stream of [child.stdout, child.stderr]) {
    stream?.setEncoding('utf8');
    stream?.on('data', (text) => {
      child.output = (child.output + text).slice(-8192);
    });
  }
  child.exited = once(child, 'exit').then(([code, signal]) => ({ code, signal }));
  return child;
}

// Ends the process group and waits for its leader.
export async function stopGroup(child, signal = 'SIGTERM') {
  if (child.exitCode === null && child.signalCode === null) {
    try {
      process.kill(-child.pid, signal);
    } catch {
      // already gone
    }
  }
  await child.exited;
}
