// The shell's desktop facilities in the real engine: a small program on the shell
// (pc/shell/facilities/probe) wires the real tray, notifications and opener, and its page calls
// them.
import assert from 'node:assert/strict';
import { mkdir, readFile, writeFile, chmod } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { invoke, launch, program, waitFor } from '../harness/index.js';

const probe = () => ({
  binary: program('pc/shell/facilities/zumi_facility_probe'),
  browserName: 'Zumi Facility Probe',
});

// A default browser of the test's own: it writes the addresses it is given to "opened.txt".
async function installRecordingBrowser(home) {
  const browser = path.join(home, 'browser.sh');
  await writeFile(browser, `#!/bin/sh\nprintf '%s\\n' "$@" >> "${home}/opened.txt"\n`);
  await chmod(browser, 0o755);
  await mkdir(path.join(home, '.local/share/applications'), { recursive: true });
  await writeFile(
    path.join(home, '.local/share/applications/zumi-test-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=Test browser\nExec=${browser} %u\n` +
      'MimeType=x-scheme-handler/http;x-scheme-handler/https;\n',
  );
  await mkdir(path.join(home, '.config'), { recursive: true });
  await writeFile(
    path.join(home, '.config/mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/https=zumi-test-browser.desktop\n' +
      'x-scheme-handler/http=zumi-test-browser.desktop\n',
  );
}

describe('with a desktop that shows trays and notifications', () => {
  let app;
  before(async () => {
    app = await launch({ ...probe(), prepareHome: installRecordingBrowser });
  });
  after(() => app?.stop());

  test('a tray menu entry chosen on the desktop reaches the handler', async () => {
    const [item] = await app.desktop.waitForItems(1);
    assert.equal(item.title, 'Zumi Facility Probe');
    assert.equal(item.status, 'Active');
    const labels = (await app.desktop.menu()).map((entry) => entry.label);
    assert.deepEqual(labels, ['Ouvrir la sonde', 'Quitter']);

    await app.desktop.click('Quitter');
    await app.desktop.click('Ouvrir la sonde');
    const tray = await waitFor(async () => {
      const { ok } = await invoke(app.driver, 'probe_tray');
      return ok.chosen.length === 2 && ok;
    }, { what: 'the two menu choices' });
    assert.deepEqual(tray.chosen, ['tray-quit', 'tray-open']);
  });

  test('a notification arrives with its title and its body escaped', async () => {
    const title = 'Tom & Jerry <3';
    const body = '<b>1 500 Ar</b> au lieu de 2 500 Ar & plus';
    assert.deepEqual(await invoke(app.driver, 'probe_notify', { title, body }), { ok: null });
    const [shown] = await app.desktop.waitForNotifications(1);
    assert.equal(shown.summary, title);
    assert.equal(shown.body, '&lt;b&gt;1 500 Ar&lt;/b&gt; au lieu de 2 500 Ar &amp; plus');
    assert.equal(shown.app_name, 'Zumi Facility Probe');
  });

  test('the opener hands web addresses to the browser and refuses file: and javascript:', async () => {
    for (const url of ['file:///etc/passwd', 'javascript:alert(1)']) {
      const direct = await invoke(app.driver, 'probe_open', { url });
      assert.match(direct.err ?? '', /not allowed/, url);
      const throughShell = await invoke(app.driver, 'plugin:opener|open_url', { url });
      assert.ok(throughShell.err, `${url} went through the shell's opener`);
    }
    const url = 'https://zumi.example/jeux?x=1;y=$(id)';
    assert.deepEqual(await invoke(app.driver, 'plugin:opener|open_url', { url }), { ok: null });
    const opened = await waitFor(
      () => readFile(path.join(app.home, 'opened.txt'), 'utf8').catch(() => null),
      { what: 'the browser to start' },
    );
    assert.equal(opened, `${url}\n`);
  });

  test('a suspended engine hides the page, and resuming shows it again', async () => {
    const visibility = () => app.driver.executeScript('return document.visibilityState');
    assert.deepEqual(await invoke(app.driver, 'probe_suspend', { suspended: true }), {
      ok: { suspends: 1, resumes: 0 },
    });
    await waitFor(async () => (await visibility()) === 'hidden', { what: 'a hidden page' });
    assert.deepEqual(await invoke(app.driver, 'probe_suspend', { suspended: false }), {
      ok: { suspends: 1, resumes: 1 },
    });
    await waitFor(async () => (await visibility()) === 'visible', { what: 'a visible page' });
  });

  // WebKitWebDriver's own minimise only hides the window under Xvfb: the page asks the shell.
  test('minimising the window is observable', async () => {
    assert.deepEqual(await invoke(app.driver, 'plugin:window|minimize'), { ok: null });
    await waitFor(async () => (await invoke(app.driver, 'probe_window_state')).ok?.minimized, {
      what: 'a minimised window',
    });
  });
});

test('without a status-notifier host the tray is unavailable', async (t) => {
  const app = await launch({ ...probe(), desktop: { watcher: false } });
  t.after(app.stop);
  const { ok } = await invoke(app.driver, 'probe_tray');
  assert.equal(ok.available, false);
  assert.match(ok.error, /org\.kde\.StatusNotifierWatcher/);
});
