import net from 'node:net';

import { Capabilities, WebDriver } from 'selenium-webdriver';
import { Executor, HttpClient } from 'selenium-webdriver/http/index.js';

import { startGroup, stopGroup } from './processes.js';
import { PATIENCE_MS, waitFor, withTimeout } from './wait.js';

const DRIVER = 'WebKitWebDriver';
const DRIVER_START_TIMEOUT_MS = PATIENCE_MS;
const DRIVER_START_ATTEMPTS = 3;

async function freePort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// Starts WebKitWebDriver. It starts the program of each session with its own environment, so
// the program's environment is given here. The port is free when chosen, but a test file running
// beside this one may take it first: a driver that ends before it answers tries another port.
export async function startDriver({ env = process.env } = {}) {
  for (let attempt = 1; ; attempt++) {
    try {
      return await startDriverOnFreePort(env);
    } catch (error) {
      if (!error.driverEnded || attempt === DRIVER_START_ATTEMPTS) throw error;
    }
  }
}

async function startDriverOnFreePort(env) {
  const port = await freePort();
  const child = startGroup(DRIVER, [`--host=127.0.0.1`, `--port=${port}`], {
    env,
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const url = `http://127.0.0.1:${port}`;
  try {
    const state = await waitFor(async () => {
      if (child.exitCode !== null) return 'ended';
      const response = await fetch(`${url}/status`);
      return response.ok && 'answering';
    }, { timeoutMs: DRIVER_START_TIMEOUT_MS, what: DRIVER });
    if (state === 'ended') {
      throw Object.assign(new Error(`${DRIVER} ended: ${child.output}`), { driverEnded: true });
    }
  } catch (error) {
    await stopGroup(child);
    throw error;
  }
  // Ending the driver's process group also ends the program it started.
  return { url, output: () => child.output, stop: () => stopGroup(child) };
}

// Opens a session on `binary`. A program that does not allow automation never answers the
// driver, so the request is bounded by `timeoutMs`; on time-out the driver is stopped (which
// also ends the program) and the promise rejects.
export async function openSession(driver, { browserName, binary, args = [], timeoutMs }) {
  const capabilities = new Capabilities({
    browserName,
    'webkitgtk:browserOptions': { binary, args },
  });
  const executor = new Executor(new HttpClient(driver.url));
  const webDriver = WebDriver.createSession(executor, capabilities);
  const session = webDriver.getSession();
  session.catch(() => {}); // after a time-out the pending request fails with the driver
  try {
    await withTimeout(
      session,
      timeoutMs,
      `no WebDriver session with ${binary} after ${timeoutMs} ms (does it allow automation?)`,
    );
    return webDriver;
  } catch (error) {
    await driver.stop();
    const output = driver.output().trim();
    if (output) error.message += `\n--- driver and program output ---\n${output}`;
    throw error;
  }
}
