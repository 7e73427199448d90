// The end-to-end harness: starts a program of the build under WebKitWebDriver on the test's
// display and session bus, with a window manager and the fake desktop, and gives the test a
// WebDriver session on the program's window; the client also on a fake store, and as a
// signed-in player with downloads running. The client's views are opened as a user opens them
// (`views.js`), and axe-core checks the page's accessibility (`axe.js`).
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';

import { By } from 'selenium-webdriver';

import { COMPOSITOR_SIZE, startCompositor } from './compositor.js';
import { FakeDesktop } from './fake_desktop.js';
import { DEMO_EMAIL, DEMO_PASSWORD, archiveRateLasting, startFakeStore } from './fake_store.js';
import { invoke } from './page.js';
import { program } from './programs.js';
import { buttonByText, click, findCss, openStoreGame, signInThroughDialog, sizeWindow, textOf } from './ui.js';
import { openSession, startDriver } from './webdriver.js';
import { startWindowManager } from './window_manager.js';
import { movePointer } from './pointer.js';
import { PATIENCE_MS, waitFor } from './wait.js';

export { FakeDesktop } from './fake_desktop.js';
export {
  DEMO_EMAIL,
  DEMO_PASSWORD,
  archiveRateLasting,
  demoFriends,
  demoSeed,
  friendRequestToDemo,
  pushNotification,
  pushUntilOnDesktop,
  startFakeStore,
} from './fake_store.js';
export { auditPage } from './axe.js';
export { holdKey, keyDown, keyUp, pressKey, releaseKeys, typeKeys } from './keyboard.js';
export { startInputMethod } from './input_method.js';
export { allowSlowDoubleClicks, centreOnScreen, clickOnScreen, doubleClickOnScreen, doubleClickOnScreenAfter, dragPointer, movePointer } from './pointer.js';
export { COMPOSITOR_SIZE, startTerminal } from './compositor.js';
export { invoke, pageEvents, recordPageEvents } from './page.js';
export {
  afterMotion,
  buttonByText,
  click,
  customLimitField,
  findCss,
  gameCard,
  openSettings,
  openStoreGame,
  processesInside,
  processInside,
  screenshot,
  setCustomLimit,
  signInThroughDialog,
  signUpThroughDialog,
  sizeWindow,
  textOf,
} from './ui.js';
export { signalIfRunning } from './processes.js';
export { buildDir, program } from './programs.js';
export { VIEWS } from './views.js';
export { WaylandRelay } from './wayland_relay.js';
export { activateWindow, activeWindow } from './window_manager.js';
export { primarySelection, shownPopups } from './x_display.js';
export { PATIENCE_MS, waitFor, withTimeout } from './wait.js';

const SESSION_TIMEOUT_MS = 2 * PATIENCE_MS;  // the program starts and loads its page first
const QUIT_TIMEOUT_MS = 5_000;

function requireHeadlessSession() {
  for (const variable of ['DISPLAY', 'DBUS_SESSION_BUS_ADDRESS']) {
    if (!process.env[variable]) {
      throw new Error(`${variable} is not set: run under xvfb-run -a dbus-run-session, as run.js does`);
    }
  }
}

// Starts `binary` with `args` and opens a WebDriver session on its window.
//   browserName  the product name the program reports to the driver
//   env          variables added to the program's environment; HOME and the XDG folders
//                point into a fresh folder (`app.home`) unless given here
//   home         an existing home folder to start in (a restart), kept when the program stops
//   desktop      options of FakeDesktop.start, or false for no fake desktop
//   windowManager  false to run without openbox
//   compositor     a Wayland compositor to run the program on, on the test's display, instead of
//                  X with openbox: 'weston' (or true), 'mutter', 'kwin' or 'sway'; the pointer then rests
//                  in its bottom right corner, so that the display's keys reach it
//   relay          a WaylandRelay (`wayland_relay.js`) that the program's Wayland connection
//                  passes through, started here and stopped with the program
//   prepareHome  async (home) => {...}: fills the home folder before the program starts
// Resolves to { driver, desktop, home, stop, waylandEnv }; call stop() when done
// (t.after(app.stop)). `waylandEnv`, under a compositor, holds the variables that make another
// program draw on it (null otherwise).
export async function launch({
  binary,
  args = [],
  browserName,
  env = {},
  desktop = {},
  windowManager = true,
  compositor = false,
  relay,
  prepareHome,
  home: givenHome,
  sessionTimeoutMs = SESSION_TIMEOUT_MS,
}) {
  requireHeadlessSession();
  const stops = [];
  const stop = async () => {
    for (const step of stops.splice(0).reverse()) await step().catch(() => {});
  };
  try {
    const home = givenHome ?? (await mkdtemp(path.join(os.tmpdir(), 'zumi-e2e-')));
    if (!givenHome) stops.push(() => rm(home, { recursive: true, force: true }));
    await prepareHome?.(home);
    let displayEnv = {};
    if (compositor) {
      const wayland = await startCompositor(compositor === true ? 'weston' : compositor);
      stops.push(wayland.stop);
      displayEnv = wayland.env;
      if (relay) {
        await relay.start(wayland.env.WAYLAND_DISPLAY);
        stops.push(() => relay.stop());
        displayEnv = { ...displayEnv, WAYLAND_DISPLAY: relay.socket };
      }
      await movePointer({ x: COMPOSITOR_SIZE.width - 2, y: COMPOSITOR_SIZE.height - 2 });
    } else if (windowManager) {
      stops.push((await startWindowManager()).stop);
    }
    const fakeDesktop = desktop === false ? null : await FakeDesktop.start(desktop);
    if (fakeDesktop) stops.push(() => fakeDesktop.stop());

    const driverEnv = {
      ...process.env,
      HOME: home,
      XDG_CONFIG_HOME: path.join(home, '.config'),
      XDG_DATA_HOME: path.join(home, '.local/share'),
      XDG_CACHE_HOME: path.join(home, '.cache'),
      NO_AT_BRIDGE: '1',
      ...displayEnv,
      ...env,
    };
    for (const [name, value] of Object.entries(driverEnv)) if (value === undefined) delete driverEnv[name];
    const driverProcess = await startDriver({ env: driverEnv });
    stops.push(driverProcess.stop);
    const driver = await openSession(driverProcess, {
      browserName,
      binary,
      args,
      timeoutMs: sessionTimeoutMs,
    });
    stops.push(() =>
      Promise.race([driver.quit(), new Promise((resolve) => setTimeout(resolve, QUIT_TIMEOUT_MS))]),
    );
    return { driver, desktop: fakeDesktop, home, stop, waylandEnv: compositor ? displayEnv : null };
  } catch (error) {
    await stop();
    throw error;
  }
}

// Starts the store client of the build, driven by WebDriver, against the fake store `store`;
// `options` are launch's (for example `home` for a restart).
export function launchClientOn(store, options = {}) {
  return launch({
    binary: program('pc/client/quorvenadlix_pc'),
    args: ['--automation'],
    browserName: 'Zumi Store',
    ...options,
    env: { QUORVENADLIX_API_URL: store.url, ...options.env },
  });
}

// Starts the client, signed out, against a fake store started with `storeArgs`; both stop at the
// end of the test `t`. `options` are launch's. Resolves to launch's result with the store.
export async function launchClient(t, storeArgs = [], options = {}) {
  const store = await startFakeStore(storeArgs);
  t.after(store.stop);
  const app = await launchClientOn(store, options);
  t.after(app.stop);
  return { ...app, store };
}

// Starts the client against a fake store started with `storeArgs`, in a 1440×900 window, and
// signs in with the demo account; resolves once the dialog has shut on the signed-in title bar.
// The store and the client stop at the end of the test `t`. `options` are launch's (for example
// `prepareHome`). Resolves to launch's result with the store.
export async function launchSignedInClient(t, storeArgs = [], options = {}) {
  const app = await launchClient(t, storeArgs, options);
  await sizeWindow(app.driver, 1440);
  await signInThroughDialog(app.driver, DEMO_EMAIL, DEMO_PASSWORD);
  await waitFor(
    async () => (await findCss(app.driver, 'header [aria-haspopup="menu"]')) && !(await findCss(app.driver, '[role=dialog]')),
    { what: 'signed in, the dialog shut' },
  );
  return app;
}

// Starts the signed-in client against a fake store whose archive host makes a download last
// `downloadSeconds`, and installs each of `games` (owned by the demo account) from its page,
// opened from the catalogue, one after the other, until the download bar shows the first.
// Resolves to launch's result with the store.
export async function launchDownloadingClient(t, { downloadSeconds, games }) {
  const app = await launchSignedInClient(t, ['--archive-rate', await archiveRateLasting(downloadSeconds)]);
  const { driver } = app;
  for (const game of games) {
    await openStoreGame(driver, game);
    await click(driver, By.xpath("//main//button[starts-with(normalize-space(.), 'Installer')]"), `the install button of ${game}`);
    await waitFor(async () => (await textOf(driver, 'footer'))?.includes(games[0]), { what: 'the download bar' });
  }
  return app;
}

// The slugs of the games installed, once the native side has answered every command sent before.
export const installedGames = async (driver) => ((await invoke(driver, 'installed_games')).ok ?? []).map((game) => game.slug).sort();

// Starts the signed-in client (launchSignedInClient's `options`) with `games` of the demo library
// installed one after the other from their pages, and shows the library under `filter` ("Tous",
// "Installés"). Resolves to launchSignedInClient's result.
export async function launchWithLibrary(t, games, filter, options = {}) {
  const app = await launchSignedInClient(t, [], options);
  const { driver } = app;
  for (const [index, game] of games.entries()) {
    await openStoreGame(driver, game);
    await click(driver, By.xpath("//main//button[starts-with(normalize-space(.), 'Installer')]"), `the install button of ${game}`);
    await waitFor(async () => (await installedGames(driver)).length === index + 1, { what: `${game} installed` });
  }
  await click(driver, buttonByText('Bibliothèque', '//header'), 'the library tab');
  await click(driver, buttonByText(filter, '//main'), `the filter "${filter}"`);
  return app;
}
