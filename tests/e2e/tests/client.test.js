// The store client as its users meet it: the page answers from the native side, closing the
// window hides it to the tray, and the tray's entries bring it back or end it, leaving nothing behind.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { chmod, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { invoke, launch, program, waitFor } from '../harness/index.js';

const API_URL = 'http://127.0.0.1:9';

// The driver starts the program itself; a wrapper records its exit code.
async function exitRecordingWrapper(t) {
  const folder = await mkdtemp(path.join(os.tmpdir(), 'zumi-client-e2e-'));
  t.after(() => rm(folder, { recursive: true, force: true }));
  const wrapper = path.join(folder, 'client.sh');
  const exitFile = path.join(folder, 'exit-code');
  await writeFile(
    wrapper,
    `#!/bin/sh\n"$ZUMI_CLIENT" "$@"\necho $? > "$ZUMI_EXIT_FILE"\n`,
  );
  await chmod(wrapper, 0o755);
  return { wrapper, exitFile };
}

const visibility = (driver) => driver.executeScript('return document.visibilityState');

test('the client answers its page, hides to the tray and quits from it with code 0', async (t) => {
  const { wrapper, exitFile } = await exitRecordingWrapper(t);
  const app = await launch({
    binary: wrapper,
    args: ['--automation'],
    browserName: 'Zumi Store',
    env: {
      ZUMI_CLIENT: program('pc/client/quorvenadlix_pc'),
      ZUMI_EXIT_FILE: exitFile,
      QUORVENADLIX_API_URL: API_URL,
    },
  });
  t.after(app.stop);
  const { driver, desktop } = app;

  assert.deepEqual(await invoke(driver, 'api_base'), { ok: API_URL });
  assert.deepEqual(await invoke(driver, 'download_limit'), { ok: 0 });
  assert.deepEqual(await invoke(driver, 'close_to_tray'), { ok: true });

  const [item] = await desktop.waitForItems(1);
  assert.ok(existsSync(item.icon_theme_path), 'the tray picture folder while the client runs');
  assert.deepEqual(
    (await desktop.menu()).map((entry) => entry.label),
    ['Ouvrir Zumi Store', 'Quitter'],
  );

  // Closing hides the window and rests its engine; the process lives on.
  await invoke(driver, 'plugin:window|close');
  await waitFor(async () => (await visibility(driver)) === 'hidden', { what: 'the hidden page' });

  await desktop.click('Ouvrir Zumi Store');
  await waitFor(async () => (await visibility(driver)) === 'visible', { what: 'the page back' });

  await desktop.click('Quitter');
  const code = await waitFor(
    () => readFile(exitFile, 'utf8').then((text) => text.trim() || null, () => null),
    { what: 'the client to end' },
  );
  assert.equal(code, '0');
  assert.equal(existsSync(item.icon_theme_path), false, 'the tray picture folder left behind');
});
