// Both programs under a GL driver whose display crashes or hangs as it opens (a stand-in driver
// preloaded), on a machine with a GPU's device node (a stand-in device folder), so that the GL is
// read: each still starts and shows its page, and nothing of it stays behind in the driver,
// neither a thread nor the process that read the GL.
import { mkdir, mkdtemp, readdir, readFile, readlink, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { launch, program, waitFor } from '../harness/index.js';

const PROGRAMS = [
  {
    name: 'the client',
    binary: 'pc/client/quorvenadlix_pc',
    browserName: 'Zumi Store',
    env: { QUORVENADLIX_API_URL: 'http://127.0.0.1:9' },
  },
  { name: 'the installer', binary: 'pc/installer/zumi_store_setup', browserName: 'Installer Zumi Store', desktop: false },
];
const DRIVERS = [
  { fault: 'crashes', library: 'pc/shell/libbroken_egl_crashes.so' },
  { fault: 'hangs', library: 'pc/shell/libbroken_egl_hangs.so' },
];

// The processes started in `home` (their HOME), each with its program and its threads' names.
async function processesOf(home) {
  const found = [];
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const environment = await readFile(`/proc/${entry}/environ`, 'utf8').catch(() => '');
    if (!environment.split('\0').includes(`HOME=${home}`)) continue;
    const exe = await readlink(`/proc/${entry}/exe`).catch(() => '');
    const tasks = await readdir(`/proc/${entry}/task`).catch(() => []);
    const threads = await Promise.all(
      tasks.map((task) => readFile(`/proc/${entry}/task/${task}/comm`, 'utf8').then((name) => name.trim(), () => '')),
    );
    found.push({ pid: Number(entry), exe, threads });
  }
  return found;
}

for (const { name, binary, browserName, env = {}, desktop } of PROGRAMS) {
  for (const { fault, library } of DRIVERS) {
    test(`${name} starts and shows its page when the GL driver ${fault}`, async (t) => {
      const devices = await mkdtemp(path.join(os.tmpdir(), 'zumi-devices-'));
      t.after(() => rm(devices, { recursive: true, force: true }));
      await mkdir(path.join(devices, 'dri'));
      await writeFile(path.join(devices, 'dri', 'renderD128'), '');
      const file = program(binary);
      const app = await launch({
        binary: file,
        args: ['--automation'],
        browserName,
        env: { ...env, LD_PRELOAD: program(library), ZUMI_DEVICE_FOLDER: devices },
        desktop,
      });
      t.after(app.stop);
      await waitFor(
        () => app.driver.executeScript('return document.readyState === "complete" && document.body.childElementCount > 0'),
        { what: 'the page' },
      );

      // The reading's process, a copy of the program ended at the reading's deadline, is reaped
      // soon after the window is made.
      await waitFor(
        async () => {
          const processes = await processesOf(app.home);
          const copies = processes.filter((process) => process.exe === file).length - 1;
          return copies === 0 && !processes.some((process) => process.threads.includes('driver-hangs'));
        },
        { what: 'no copy of the program and no thread left in the driver' },
      );
    });
  }
}
