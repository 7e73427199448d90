// Runs the end-to-end test files side by side, each on a virtual display and a private session
// bus of its own (xvfb-run, dbus-run-session), so that the real keys, the pointer, the window
// manager and any compositor or input method a file starts are that file's alone.
//
//   node run.js [--jobs N] [FILE_OR_FOLDER...]
//
// Files start in the order given, a folder's in name order, each file once: name the longest
// files first, so that none of them starts last. The default is tests/; --jobs defaults to
// ZUMI_E2E_JOBS, else one file for every two processors.
//
// Each file's output and its display's log go to a folder of their own. A file's result is
// printed when it ends, with a failed file's whole output; the last lines name every failed file
// with its two logs, which are kept (a passed file's are removed). Exits non-zero when a file fails.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { createWriteStream } from 'node:fs';
import { mkdir, mkdtemp, readFile, readdir, rm, stat } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';

const SCREEN = '-screen 0 1920x1080x24';
const TEST_TIMEOUT_MS = 600_000;

function parseArgs(argv) {
  let jobs = Number(process.env.ZUMI_E2E_JOBS) || Math.max(1, Math.floor(os.availableParallelism() / 2));
  const targets = [];
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--jobs') jobs = Number(argv[++i]);
    else targets.push(argv[i]);
  }
  if (!(jobs >= 1)) throw new Error('--jobs needs a number of at least 1');
  return { jobs, targets: targets.length ? targets : ['tests'] };
}

async function testFiles(targets) {
  const files = [];
  for (const target of targets) {
    if ((await stat(target)).isDirectory()) {
      const names = (await readdir(target)).filter((name) => name.endsWith('.test.js')).sort();
      files.push(...names.map((name) => path.join(target, name)));
    } else {
      files.push(target);
    }
  }
  return [...new Set(files)];
}

// Children still running, each the leader of its own process group: ended with this runner.
const running = new Set();
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.once(signal, () => {
    for (const child of running) {
      try { process.kill(-child.pid, 'SIGTERM'); } catch { /* already gone */ }
    }
    process.exit(128 + os.constants.signals[signal]);
  });
}

// Runs one file on a display of its own; resolves to { file, ok, seconds, folder, output, displayLog }.
async function runFile(file, logRoot) {
  const folder = path.join(logRoot, path.basename(file, '.test.js'));
  await mkdir(folder);
  const output = path.join(folder, 'output.log');
  const displayLog = path.join(folder, 'display.log');
  const log = createWriteStream(output);
  await once(log, 'open');
  const started = Date.now();
  const child = spawn('xvfb-run', [
    '-a', '-e', displayLog, '-s', SCREEN,
    'dbus-run-session', '--',
    process.execPath, '--test', `--test-timeout=${TEST_TIMEOUT_MS}`, file,
  ], { stdio: ['ignore', log, log], detached: true });
  running.add(child);
  const [code] = await once(child, 'exit');
  running.delete(child);
  log.close();
  return { file, ok: code === 0, seconds: Math.round((Date.now() - started) / 1000), folder, output, displayLog };
}

async function main() {
  const { jobs, targets } = parseArgs(process.argv.slice(2));
  const files = await testFiles(targets);
  const logRoot = await mkdtemp(path.join(os.tmpdir(), 'zumi-e2e-logs-'));
  console.log(`${files.length} files, ${jobs} at a time; logs in ${logRoot}`);

  const queue = [...files];
  const results = [];
  const worker = async () => {
    for (let file = queue.shift(); file; file = queue.shift()) {
      const result = await runFile(file, logRoot);
      results.push(result);
      console.log(`=== ${result.ok ? 'passed' : 'FAILED'}: ${file} (${result.seconds} s)`);
      if (!result.ok) process.stdout.write(await readFile(result.output, 'utf8'));
      else await rm(result.folder, { recursive: true });
    }
  };
  await Promise.all(Array.from({ length: Math.min(jobs, files.length) }, worker));

  const failed = results.filter((result) => !result.ok);
  console.log(`\n${results.length - failed.length} of ${results.length} files passed`);
  for (const { file, output, displayLog } of failed) {
    console.log(`FAILED: ${file}\n  output: ${output}\n  display log: ${displayLog}`);
  }
  if (failed.length) process.exitCode = 1;
  else await rm(logRoot, { recursive: true });
}

await main();
