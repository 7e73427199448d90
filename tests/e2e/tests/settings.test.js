// The settings view in the real client: a download limit and the close-to-tray choice set by
// clicks land in the roaming folder's files and are shown again after a restart.
import assert from 'node:assert/strict';
import { cp, mkdtemp, readFile, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { click, customLimitField as customField, launch, openSettings, program, setCustomLimit, waitFor } from '../harness/index.js';

const roaming = (home) => path.join(home, '.config', 'mg.zumistore.client');

async function startClient(t, prepareHome) {
  const app = await launch({
    binary: program('pc/client/quorvenadlix_pc'),
    args: ['--automation'],
    browserName: 'Zumi Store',
    env: { QUORVENADLIX_API_URL: 'http://127.0.0.1:9' },
    prepareHome,
  });
  t.after(app.stop);
  return app;
}

const readSetting = (home, name) => readFile(path.join(roaming(home), name), 'utf8').catch(() => null);

test('a limit and close-to-tray set from the page are stored and shown after a restart', async (t) => {
  const first = await startClient(t);
  const { limit, tray } = await openSettings(first.driver);
  assert.equal(await limit.getAttribute('value'), '0');
  assert.equal(await tray.getAttribute('aria-checked'), 'true');

  await setCustomLimit(first.driver, limit, '2,5');
  await click(first.driver, tray);

  await waitFor(async () => (await readSetting(first.home, 'download-limit.json')) === '2500000', {
    what: 'the stored limit',
  });
  await waitFor(async () => (await readSetting(first.home, 'close-to-tray.json')) === 'false', {
    what: 'the stored close-to-tray choice',
  });
  // The file is written before the answer reaches the page: the switch follows a moment later.
  await waitFor(async () => (await tray.getAttribute('aria-checked')) === 'false', { what: 'the switch turned off' });
  const kept = await mkdtemp(path.join(os.tmpdir(), 'zumi-settings-e2e-'));
  t.after(() => rm(kept, { recursive: true, force: true }));
  await cp(roaming(first.home), kept, { recursive: true });
  await first.stop();

  const second = await startClient(t, (home) => cp(kept, roaming(home), { recursive: true }));
  const again = await openSettings(second.driver);
  assert.equal(await again.limit.getAttribute('value'), 'custom');
  assert.equal(await (await customField(second.driver)).getAttribute('value'), '2,5');
  assert.equal(await again.tray.getAttribute('aria-checked'), 'false');
});
