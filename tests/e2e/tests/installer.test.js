// The installer as its users meet it: install the client from the welcome screen, then start the
// copied uninstaller, confirm, and see the install folder go once the window is closed.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { access, mkdtemp, readFile, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { By } from 'selenium-webdriver';

import { click, launch, program, screenshot, waitFor } from '../harness/index.js';

const exists = (file) => access(file).then(() => true, () => false);
const digest = async (file) => createHash('sha256').update(await readFile(file)).digest('hex');

// Both programs run in one profile, the test's `home`.
function startInstaller(binary, args, home) {
  return launch({
    binary,
    args: ['--automation', ...args],
    browserName: 'Installer Zumi Store',
    home,
    desktop: false,
  });
}

// Waits until the screen `id` shows, then keeps its picture as `picture`.png.
async function waitForScreen(driver, id, picture) {
  await waitFor(
    () => driver.executeScript('return !document.getElementById(arguments[0]).hidden', id),
    { what: `the screen "${id}"` },
  );
  await screenshot(driver, picture);
}

// The window closes and the program ends under the click: the driver may lose its answer.
const clickToClose = (driver, id) =>
  driver
    .findElement(By.id(id))
    .then((element) => element.click())
    .catch(() => {});

test('the installer installs the client, and its uninstaller removes it', async (t) => {
  const home = await mkdtemp(path.join(os.tmpdir(), 'zumi-installer-e2e-'));
  t.after(() => rm(home, { recursive: true, force: true }));
  const installDir = path.join(home, '.local/share/Programs/Zumi Store');
  const clientFile = path.join(installDir, 'Zumi Store.exe');
  const uninstaller = path.join(installDir, 'uninstall.exe');

  const installer = await startInstaller(program('pc/installer/zumi_store_setup'), [], home);
  t.after(installer.stop);
  await waitForScreen(installer.driver, 'welcome', 'installer-welcome');
  assert.equal(
    await installer.driver.findElement(By.id('path')).getAttribute('textContent'),
    `Dossier : ${installDir}`,
  );
  await click(installer.driver, By.id('installBtn'), 'the install button');
  await waitForScreen(installer.driver, 'done', 'installer-installed');
  // The payload is the build's client stripped of its debug information.
  assert.equal(
    await digest(clientFile),
    await digest(program('pc/installer/quorvenadlix_pc.stripped')),
    'the installed client is the one the installer carries',
  );
  assert.ok(await exists(uninstaller), 'the uninstaller is in the install folder');
  await clickToClose(installer.driver, 'closeBtn');
  await installer.stop();

  const uninstalling = await startInstaller(uninstaller, ['--uninstall'], home);
  t.after(uninstalling.stop);
  await waitForScreen(uninstalling.driver, 'confirm', 'installer-confirm');
  await click(uninstalling.driver, By.id('uninstallBtn'), 'the uninstall button');
  await waitForScreen(uninstalling.driver, 'done', 'installer-uninstalled');
  assert.equal(await exists(clientFile), false, 'the client is removed at once');
  await clickToClose(uninstalling.driver, 'closeBtn');
  await waitFor(async () => !(await exists(installDir)), {
    what: 'the install folder to go',
  });
});
