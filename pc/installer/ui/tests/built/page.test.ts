// The built document in Chromium, in a window of the installer's size: everything it needs is
// inline but its picture, and a whole installation runs on it with the shell's library faked.
import { readFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { chromium, type Browser, type Page } from 'playwright-core';
import { afterAll, beforeAll, expect, it } from 'vitest';

const distDir = join(__dirname, '..', '..', 'dist');
const origin = 'http://installer.test';

// Runs in the page before its own script: answers "info" at once and "install" once the test calls
// `finishInstall`.
function fakeShell() {
  const calls: string[] = [];
  const listeners: ((event: { payload: unknown }) => void)[] = [];
  let finishInstall = () => {};
  const installFinished = new Promise<void>((resolve) => (finishInstall = resolve));
  const invoke = (cmd: string) => {
    calls.push(cmd);
    if (cmd === 'info') {
      return Promise.resolve({ mode: 'install', dir: '/home/fara/.local/share/Zumi Store', version: '0.1.0', installed: false });
    }
    if (cmd === 'install') {
      for (const listener of listeners) listener({ payload: { step: 'done', pct: 1 } });
      return installFinished.then(() => null);
    }
    return Promise.resolve(null);
  };
  const currentWindow = { minimize: () => invoke('minimize'), close: () => invoke('close') };
  Object.assign(window, {
    fakeCalls: calls,
    finishInstall,
    __ZUMI__: {
      core: { invoke },
      event: { listen: (_: string, listener: (event: { payload: unknown }) => void) => Promise.resolve(listeners.push(listener)) },
      window: { getCurrentWindow: () => currentWindow },
    },
  });
}

// What any one step may take on a busy machine.
const pageTimeoutMs = 60_000;

let browser: Browser;
beforeAll(async () => {
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--headless', '--no-sandbox', '--disable-gpu'] });
});
afterAll(() => browser?.close());

async function open(): Promise<{ page: Page; requests: string[]; errors: string[] }> {
  const page = await browser.newPage({ viewport: { width: 460, height: 580 } });
  page.setDefaultTimeout(pageTimeoutMs);
  const requests: string[] = [];
  const errors: string[] = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.route('**/*', (route) => {
    const { pathname, origin: from } = new URL(route.request().url());
    requests.push(pathname);
    if (from !== origin) return route.abort('blockedbyclient');
    const file = pathname === '/' ? 'index.html' : pathname.slice(1);
    const types: Record<string, string> = { '.html': 'text/html', '.webp': 'image/webp' };
    try {
      return route.fulfill({ body: readFileSync(join(distDir, file)), contentType: types[extname(file)] });
    } catch {
      return route.fulfill({ status: 404 });
    }
  });
  await page.addInitScript(fakeShell);
  await page.goto(`${origin}/`);
  return { page, requests, errors };
}

it('loads its style and script inline and only its picture besides', async () => {
  const { page, requests, errors } = await open();
  await page.locator('#welcome').waitFor();
  await page.waitForLoadState('networkidle');
  expect(requests).toEqual(['/', '/art.webp']);
  expect(await page.locator('.art').evaluate((art) => getComputedStyle(art, '::before').backgroundImage)).toContain('art.webp');
  expect(await page.locator('#path').textContent()).toBe('Dossier : /home/fara/.local/share/Zumi Store');
  expect(errors).toEqual([]);
  await page.close();
});

it('runs an installation from the welcome screen to the done screen', async () => {
  const { page, errors } = await open();
  await page.locator('#installBtn').click();
  await page.locator('#working').waitFor();
  await page.evaluate(() => (window as unknown as { finishInstall: () => void }).finishInstall());
  await page.locator('#done').waitFor();
  expect(await page.locator('#doneTitle').textContent()).toBe('Zumi Store est prêt !');
  expect(await page.evaluate(() => (window as unknown as { fakeCalls: string[] }).fakeCalls)).toEqual(['info', 'install']);
  expect(errors).toEqual([]);
  await page.close();
});
