import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { motionsEnded } from '../support/motion.js';
import { builtPage } from './harness';

const built = builtPage();

const inShell = {
  installation_folder: { result: '/home/rova/.local/share/Zumi Store/Games' },
  download_limit: { result: 1_230_000 },
  close_to_tray: { result: true },
  set_close_to_tray: { result: null },
  set_download_limit: { result: null },
};

async function openSettings(page: Page) {
  await page.getByRole('button', { name: 'Paramètres' }).click();
  await page.getByRole('heading', { name: 'Paramètres' }).waitFor();
}

const sentCommands = (page: Page) =>
  page.evaluate(() => window.__fakeShell.calls.filter((call) => !call.cmd.startsWith('plugin:')));

describe('the settings view in the built page', () => {
  it('reads the native settings, writes a limit, and toggles a switch from anywhere on its row', async () => {
    const { context, page, errors } = await built.open(inShell);
    await openSettings(page);
    const limit = page.locator('#download-limit');
    await expect.poll(() => limit.inputValue()).toBe('custom');
    expect(await page.getByLabel('Limite personnalisée en Mo/s').inputValue()).toBe('1,23');

    await page.getByLabel('Limite personnalisée en Mo/s').fill('9007199254,05');
    await page.getByLabel('Limite personnalisée en Mo/s').press('Enter');
    const tray = page.getByRole('switch', { name: 'Réduire dans la zone de notification à la fermeture' });
    await page.getByText('Réduire dans la zone de notification à la fermeture').click();
    await expect.poll(() => tray.getAttribute('aria-checked')).toBe('false');

    const writes = (await sentCommands(page)).filter((call) => call.cmd.startsWith('set_'));
    expect(writes).toEqual([
      { cmd: 'set_download_limit', args: { bytesPerSecond: 9_007_199_254_050_000 } },
      { cmd: 'set_close_to_tray', args: { enabled: false } },
    ]);
    expect(errors).toEqual([]);
    await context.close();
  });

  it('stands in two columns from 1280 px and in one below, with the switch look', async () => {
    const { context, page } = await built.open(inShell);
    await openSettings(page);
    const columnLefts = () =>
      page.evaluate(() => [...document.querySelectorAll('main section')].map((s) => Math.round(s.getBoundingClientRect().left)));
    const lefts = await columnLefts();
    expect(new Set(lefts).size).toBe(2);
    await page.setViewportSize({ width: 1100, height: 900 });
    // The main area marks its new width as the next frame is drawn.
    await expect.poll(async () => new Set(await columnLefts()).size).toBe(1);

    const tray = page.getByRole('switch', { name: /zone de notification/ });
    await expect.poll(() => tray.getAttribute('aria-checked')).toBe('true');
    // The track's colour changes over 150 ms once the read answer turns it on.
    await tray.evaluate(motionsEnded);
    const look = await tray.evaluate((track) => {
      const style = getComputedStyle(track);
      return { width: style.width, height: style.height, background: style.backgroundColor };
    });
    expect(look).toEqual({ width: '44px', height: '24px', background: 'rgb(76, 125, 255)' });
    await context.close();
  });

  it('sends nothing outside the shell', async () => {
    const { context, page, errors } = await built.open(null);
    await openSettings(page);
    await page.getByText('Disponible dans l’application Windows.').waitFor();
    expect(await page.locator('#download-limit').isDisabled()).toBe(true);
    expect(await page.getByRole('button', { name: 'Changer' }).isDisabled()).toBe(true);
    expect(errors).toEqual([]);
    await context.close();
  });
});
