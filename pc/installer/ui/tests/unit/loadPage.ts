// Loads the page's document and runs its script against a fake shell, on fake timers and a
// fake monotonic clock, as the installer's window would at start-up.
import { vi } from 'vitest';
import source from '../../index.html?raw';
import { installFakeApi, type FakeApi, type InstallerInfo } from './fakeApi';

export const installInfo: InstallerInfo = {
  mode: 'install',
  dir: 'C:\\Users\\Fara\\AppData\\Local\\Programs\\Zumi Store',
  version: '0.1.0',
  installed: false,
};

export const uninstallInfo: InstallerInfo = { ...installInfo, mode: 'uninstall', installed: true };

const between = (open: string, close: string) =>
  source.slice(source.indexOf(open) + open.length, source.indexOf(close));

/** Loads the page; the script's start-up has run and "info" has answered when it resolves. */
export async function loadPage(info: InstallerInfo | { rejection: unknown }): Promise<FakeApi> {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'performance'] });
  document.title = between('<title>', '</title>');
  // The style sheet and the script are left out: the test runs the script itself.
  document.body.innerHTML = between('<body data-zumi-drag-region>', '<script');
  const api = installFakeApi(window, info);
  vi.resetModules();
  await import('../../src/page');
  await settle();
  return api;
}

/** Lets the page react to answers and events without moving the clock. */
export const settle = () => vi.advanceTimersByTimeAsync(0);

/** Moves the page's clocks on by `ms` milliseconds. */
export const elapse = (ms: number) => vi.advanceTimersByTimeAsync(ms);

export const byId = (id: string) => document.getElementById(id) as HTMLElement;

export const click = async (id: string) => {
  byId(id).click();
  await settle();
};

/** The screen and the action block on show. */
export function visible(): string[] {
  return ['welcome', 'working', 'done', 'confirm', 'welcomeActions', 'progress', 'doneActions', 'confirmActions']
    .filter((id) => !byId(id).hidden);
}

/** What the progress line and the bar show. */
export const bar = () => ({
  step: byId('step').textContent,
  pct: byId('pct').textContent,
  width: byId('fill').style.width,
});
