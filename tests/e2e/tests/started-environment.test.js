// The environment the programs pass on: a library preloaded into the client or the installer
// changes the environment as it loads (one variable removed, another changed). The programs' web
// processes and the game the client starts see those changes. The engine's switch for drawing
// without compositing, which a program sets for itself where the user can open no GPU device,
// reaches its web processes but not the game; a switch the user set reaches both. Each case names
// its own stand-in device folder, so that the machine's own devices play no part.
import assert from 'node:assert/strict';
import { chmod, mkdir, mkdtemp, readdir, readFile, readlink, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import {
  buttonByText as byText,
  click,
  launch,
  openStoreGame,
  processInside,
  program,
  signalIfRunning,
  signUpThroughDialog,
  startFakeStore,
  waitFor,
} from '../harness/index.js';

const SWITCH = 'WEBKIT_DISABLE_COMPOSITING_MODE';
const GIVEN = { ZUMI_CHECK_DROPPED: '1', ZUMI_CHECK_CHANGED: 'old' };

// The environment a process was started with, as a map.
async function environmentOf(pid) {
  const entries = (await readFile(`/proc/${pid}/environ`, 'utf8').catch(() => '')).split('\0');
  return new Map(entries.filter(Boolean).map((entry) => [entry.slice(0, entry.indexOf('=')), entry.slice(entry.indexOf('=') + 1)]));
}

// The pid of a web process of the program started in `home`.
async function webProcessIn(home) {
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const exe = await readlink(`/proc/${entry}/exe`).catch(() => '');
    if (exe.endsWith('/WebKitWebProcess') && (await environmentOf(entry)).get('HOME') === home) return Number(entry);
  }
  return null;
}

// A folder for the test's files, removed at its end.
async function scratchFolder(t) {
  const folder = await mkdtemp(path.join(os.tmpdir(), 'zumi-environment-'));
  t.after(() => rm(folder, { recursive: true, force: true }));
  return folder;
}

// A stand-in device folder, with a GPU's render node or none.
async function deviceFolder(scratch, gpu) {
  const devices = path.join(scratch, 'devices');
  await mkdir(path.join(devices, 'dri'), { recursive: true });
  if (gpu) await writeFile(path.join(devices, 'dri', 'renderD128'), '');
  return devices;
}

// A script that starts `binary` with the preloaded library and the given variables: they reach
// the program alone, not the driver that starts it, whose own start would run the library first.
async function throughPreload(scratch, binary) {
  const script = path.join(scratch, 'start');
  const variables = Object.entries({ LD_PRELOAD: program('pc/shell/libchanges_environment.so'), ...GIVEN })
    .map(([name, value]) => `${name}='${value}'`)
    .join(' ');
  await writeFile(script, `#!/bin/sh\nexport ${variables}\nexec '${binary}' "$@"\n`);
  await chmod(script, 0o755);
  return script;
}

// Whether the environment holds the library's changes, and the switch as `switchValue` says.
function assertEnvironment(environment, switchValue, what) {
  assert.equal(environment.has('ZUMI_CHECK_DROPPED'), false, `${what}: ZUMI_CHECK_DROPPED`);
  assert.equal(environment.get('ZUMI_CHECK_CHANGED'), 'new', `${what}: ZUMI_CHECK_CHANGED`);
  assert.equal(environment.get(SWITCH), switchValue, `${what}: ${SWITCH}`);
}

// A new player gets the free game, waits for it to be installed and plays it: resolves to the
// game's pid.
async function playAFreeGame(driver, home) {
  await openStoreGame(driver, 'Baolina Cup');
  await click(driver, byText('Obtenir gratuitement', '//main'), 'the get button');
  await signUpThroughDialog(driver);
  // The download, with no limit on the store's side, may end before a look at the download bar:
  // the library's "Jouer" tells that the game is installed.
  await click(driver, byText('Bibliothèque', '//header'), 'the library tab');
  await click(driver, byText('Jouer', '//main'), 'the play button');
  return waitFor(() => processInside(home), { what: 'the game to start' });
}

const CLIENT_CASES = [
  { what: 'no GPU device', gpu: false, user: {}, web: '1', game: undefined },
  { what: "the user's switch", gpu: false, user: { [SWITCH]: '1' }, web: '1', game: '1' },
  { what: 'a GPU device', gpu: true, user: {}, web: undefined, game: undefined },
];

for (const { what, gpu, user, web, game } of CLIENT_CASES) {
  test(`the client passes on the environment its libraries left: ${what}`, async (t) => {
    const scratch = await scratchFolder(t);
    const store = await startFakeStore();
    t.after(store.stop);
    const app = await launch({
      binary: await throughPreload(scratch, program('pc/client/quorvenadlix_pc')),
      args: ['--automation'],
      browserName: 'Zumi Store',
      env: { QUORVENADLIX_API_URL: store.url, ZUMI_DEVICE_FOLDER: await deviceFolder(scratch, gpu), ...user },
    });
    t.after(app.stop);
    const webPid = await waitFor(() => webProcessIn(app.home), { what: "the client's web process" });
    assertEnvironment(await environmentOf(webPid), web, 'the web process');

    const gamePid = await playAFreeGame(app.driver, app.home);
    // Stopping the client's driver ends its process group, the game's too: it may be gone by now.
    t.after(() => signalIfRunning(gamePid, 'SIGTERM'));
    assertEnvironment(await environmentOf(gamePid), game, 'the game');
  });
}

test('the installer passes on the environment its libraries left, and its switch to its web process', async (t) => {
  const scratch = await scratchFolder(t);
  const app = await launch({
    binary: await throughPreload(scratch, program('pc/installer/zumi_store_setup')),
    args: ['--automation'],
    browserName: 'Installer Zumi Store',
    env: { ZUMI_DEVICE_FOLDER: await deviceFolder(scratch, false) },
    desktop: false,
  });
  t.after(app.stop);
  const webPid = await waitFor(() => webProcessIn(app.home), { what: "the installer's web process" });
  assertEnvironment(await environmentOf(webPid), '1', 'the web process');
});
