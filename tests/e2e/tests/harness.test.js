// The harness itself: its window manager, its fake desktop, its session time-out and its clean-up.
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { once } from 'node:events';
import { readdir, readFile } from 'node:fs/promises';
import { test } from 'node:test';
import { promisify } from 'node:util';

import { FakeDesktop, launch, waitFor } from '../harness/index.js';
import { startWindowManager } from '../harness/window_manager.js';

const run = promisify(execFile);

async function runningCommandLines() {
  const lines = [];
  for (const pid of await readdir('/proc')) {
    if (!/^\d+$/.test(pid)) continue;
    const cmdline = await readFile(`/proc/${pid}/cmdline`, 'utf8').catch(() => '');
    lines.push(cmdline.split('\0').join(' ').trim());
  }
  return lines;
}

test('opening a session on a program that does not allow automation times out cleanly', async () => {
  const marker = ['/bin/sleep', '86399'];
  await assert.rejects(
    launch({
      binary: marker[0],
      args: [marker[1]],
      browserName: 'Zumi Store',
      desktop: false,
      windowManager: false,
      sessionTimeoutMs: 1_500,
    }),
    /does it allow automation/,
  );
  // The program went away with the driver.
  await waitFor(async () => !(await runningCommandLines()).includes(marker.join(' ')), {
    what: 'the program to end',
  });
});

test('the fake desktop records notifications as they arrive', async (t) => {
  const desktop = await FakeDesktop.start();
  t.after(() => desktop.stop());
  await run('gdbus', ['call', '--session', '--dest', 'org.freedesktop.Notifications',
    '--object-path', '/org/freedesktop/Notifications',
    '--method', 'org.freedesktop.Notifications.Notify', '--',
    'Zumi Store', '0', '', 'Titre', 'Corps &amp; texte', '[]', '{}', '-1']);
  const [shown] = await desktop.waitForNotifications(1);
  assert.equal(shown.app_name, 'Zumi Store');
  assert.equal(shown.summary, 'Titre');
  assert.equal(shown.body, 'Corps &amp; texte');
  await assert.rejects(desktop.click('Quitter'), /no tray item/);
});

// Bare X never reports a window as minimised; the harness's window manager must.
test('the window manager makes minimising observable', async (t) => {
  const windowManager = await startWindowManager();
  t.after(() => windowManager.stop());
  const script = `
import gi, sys
gi.require_version('Gtk', '3.0'); gi.require_version('Gdk', '3.0')
from gi.repository import Gdk, GLib, Gtk
window = Gtk.Window(title='minimise')
def on_state(_w, event):
    if event.new_window_state & Gdk.WindowState.ICONIFIED:
        print('minimised'); Gtk.main_quit()
window.connect('window-state-event', on_state)
window.connect('map-event', lambda *_: GLib.timeout_add(100, lambda: window.iconify()))
GLib.timeout_add(60000, lambda: (print('not minimised'), Gtk.main_quit()))
window.show()
Gtk.main()
`;
  const { stdout } = await run('/usr/bin/python3', ['-c', script], { env: { ...process.env, NO_AT_BRIDGE: '1' } });
  assert.equal(stdout.trim(), 'minimised');
});

test('a wait gives up on a check that never answers instead of hanging', async () => {
  await assert.rejects(
    waitFor(() => new Promise(() => {}), { timeoutMs: 20, what: 'a silent check' }),
    /timed out after 20 ms waiting for a silent check: a check did not answer/,
  );
});

test('a test ended by the runner takes its helper processes with it', async () => {
  // The runner ends a test that runs out of time with SIGTERM, before the test's own clean-up.
  const marker = ['/bin/sleep', '86398'];
  const processes = new URL('../harness/processes.js', import.meta.url).href;
  const script = `import { startGroup } from '${processes}';
    startGroup('${marker[0]}', ['${marker[1]}']);
    console.log('started');
    setInterval(() => {}, 1000);`;
  const testProcess = spawn(process.execPath, ['--input-type=module', '-e', script], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  await once(testProcess.stdout, 'data');
  assert.ok((await runningCommandLines()).includes(marker.join(' ')));
  testProcess.kill('SIGTERM');
  await once(testProcess, 'exit');
  await waitFor(async () => !(await runningCommandLines()).includes(marker.join(' ')), {
    what: 'the helper process to end',
  });
});
