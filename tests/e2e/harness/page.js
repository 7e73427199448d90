import { waitFor } from './wait.js';

// Calls a command from the page through the shell's transport and gives {ok: answer} or
// {err: rejection text}. Waits for the transport when the page is still loading.
export async function invoke(driver, cmd, args = {}) {
  await waitFor(() => driver.executeScript('return Boolean(window.__ZUMI_TRANSPORT__)'), {
    what: "the shell's page transport",
  });
  return driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.__ZUMI_TRANSPORT__.invoke(arguments[0], arguments[1]).then(
       (ok) => done({ ok: ok ?? null }),
       (err) => done({ err: String(err) }));`,
    cmd,
    args,
  );
}

// Subscribes the page to `event`; what arrives collects in window.__received[event].
export function recordPageEvents(driver, event) {
  return driver.executeAsyncScript(
    `const [event, done] = arguments;
     window.__received = window.__received ?? {};
     window.__received[event] = [];
     window.__ZUMI_TRANSPORT__.listen(event, (e) => window.__received[event].push(e.payload))
       .then(() => done(true), (err) => done(String(err)));`,
    event,
  );
}

// The payloads of `event` the page has received since recordPageEvents.
export const pageEvents = (driver, event) =>
  driver.executeScript('return window.__received[arguments[0]]', event);
