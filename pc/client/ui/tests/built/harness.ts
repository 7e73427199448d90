// Serves the built page on 127.0.0.1 and opens it in Debian's Chromium, with every other host
// blocked and, when asked, the fake shell injected before the page's own script runs.
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { extname, join, normalize } from 'node:path';
import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core';
import { afterAll, beforeAll } from 'vitest';
import fakeShellSource from '../support/fake-shell.js?raw';
import type { Answers } from '../support/fakeShell';
import { patienceMs } from '../support/patience';

export const distDir = join(__dirname, '..', '..', 'dist');

const mediaTypes: Record<string, string> = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.webp': 'image/webp',
  '.png': 'image/png',
};

/** Answers like the shell's asset server: the file, else the start page. */
export async function serveDist(): Promise<{ origin: string; close: () => Promise<void> }> {
  const server: Server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url ?? '/', 'http://x').pathname));
    let file = join(distDir, path);
    if (!file.startsWith(distDir) || !existsSync(file) || !statSync(file).isFile()) {
      file = join(distDir, 'index.html');
    }
    response.writeHead(200, { 'content-type': mediaTypes[extname(file)] ?? 'application/octet-stream' });
    createReadStream(file).pipe(response);
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as AddressInfo;
  return {
    origin: `http://127.0.0.1:${port}`,
    close: () => new Promise((resolve) => server.close(() => resolve())),
  };
}

export async function launchChromium(): Promise<Browser> {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}

export interface OpenedPage {
  context: BrowserContext;
  page: Page;
  /** Addresses other than pictures that the page tried to reach on other hosts (all refused). */
  blocked: string[];
  /** Pictures on other hosts (catalogue pictures on the store's web site), refused too. */
  blockedPictures: string[];
  /** Uncaught errors and console errors of the page, besides the refused pictures. */
  errors: string[];
}

export async function openPage(
  browser: Browser,
  origin: string,
  shell: Answers | null,
  options: { reducedMotion?: 'reduce' | 'no-preference'; hold?: string[] } = {},
): Promise<OpenedPage> {
  const context = await browser.newContext({
    viewport: { width: 1440, height: 900 },
    reducedMotion: options.reducedMotion ?? 'no-preference',
  });
  context.setDefaultTimeout(patienceMs);
  const blocked: string[] = [];
  const blockedPictures: string[] = [];
  await context.route('**/*', (route) => {
    const url = new URL(route.request().url());
    if (url.hostname === '127.0.0.1') return route.continue();
    (route.request().resourceType() === 'image' ? blockedPictures : blocked).push(url.href);
    return route.abort('blockedbyclient');
  });
  if (shell) {
    await context.addInitScript({
      content: `${fakeShellSource}\nconst shell = installFakeShell(window, ${JSON.stringify(shell)});
        for (const cmd of ${JSON.stringify(options.hold ?? [])}) shell.hold(cmd);`,
    });
  }
  const page = await context.newPage();
  const errors: string[] = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() !== 'error') return;
    if (blockedPictures.includes(message.location().url)) return;
    errors.push(message.text());
  });
  await page.goto(`${origin}/`);
  return { context, page, blocked, blockedPictures, errors };
}

/**
 * Serves the built page and starts Chromium once for the calling test file; `open` then opens
 * the page with the given fake-shell answers (null: outside the shell).
 */
export function builtPage(): {
  open: (shell: Answers | null, options?: Parameters<typeof openPage>[3]) => Promise<OpenedPage>;
} {
  let browser: Browser | undefined;
  let server: Awaited<ReturnType<typeof serveDist>> | undefined;
  beforeAll(async () => {
    server = await serveDist();
    browser = await launchChromium();
  });
  afterAll(async () => {
    await browser?.close();
    await server?.close();
  });
  return { open: (shell, options) => openPage(browser!, server!.origin, shell, options) };
}
