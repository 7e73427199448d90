import type { Locator } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { testUser } from '../support/user';
import { builtPage } from './harness';

const built = builtPage();

const signInAnswers = {
  installed_games: { result: [] },
  account_me: { result: null },
  list_games: { error: 'api_unreachable' },
  'plugin:window|is_maximized': { result: false },
  account_library: { result: [] },
  account_wishlist_sync: { result: [] },
  notifications_reconnect: { result: null },
};

describe('signing in in the page', () => {
  it('shows a refused sign-in in the dialog, then the avatar and the balance of the signed-in user', async () => {
    const { context, page, errors, blocked } = await built.open({
      ...signInAnswers,
      account_login: [{ error: 'invalid_credentials' }, { result: testUser('Rova', 1_500_000, { avatar: 'vert' }) }],
    });
    await page.getByRole('banner').getByRole('button', { name: 'Se connecter' }).click();
    const dialog = page.getByRole('dialog');
    await dialog.getByLabel('Adresse e-mail').fill('rova@example.mg');
    await dialog.getByLabel('Mot de passe').fill('secret');
    await dialog.getByRole('button', { name: 'Se connecter' }).click();
    await expect.poll(() => dialog.getByRole('alert').textContent()).toBe('E-mail ou mot de passe incorrect.');

    // The welcome toast lasts a few seconds: watched for from the click on, one at a time (strict).
    const welcomed = page.getByText('Bienvenue, Rova !').waitFor();
    await dialog.getByRole('button', { name: 'Se connecter' }).click();
    await welcomed;
    await dialog.waitFor({ state: 'detached' });
    const account = page.locator('[aria-haspopup="menu"]');
    await expect.poll(() => account.textContent()).toBe('RRova1\u202f500\u202f000 Ar');
    expect(await account.locator('span').first().evaluate((node) => getComputedStyle(node).backgroundColor)).toBe('rgb(22, 163, 74)');
    expect(errors).toEqual([]);
    expect(blocked).toEqual([]);
    await context.close();
  });

  it('stacks the bars under the account menu, the menu under the sign-in overlay, and the toasts above all', async () => {
    const { context, page, errors } = await built.open({ ...signInAnswers, account_login: { result: testUser() } });
    const zIndex = (locator: Locator) => locator.evaluate((element) => getComputedStyle(element).zIndex);
    await page.getByRole('banner').getByRole('button', { name: 'Se connecter' }).click();
    const overlay = page.getByRole('dialog').locator('..');
    const layers: Record<string, string> = { overlay: await zIndex(overlay) };

    const dialog = page.getByRole('dialog');
    await dialog.getByLabel('Adresse e-mail').fill('rova@example.mg');
    await dialog.getByLabel('Mot de passe').fill('secret');
    await dialog.getByRole('button', { name: 'Se connecter' }).click();
    const toast = page.getByText('Bienvenue, Rova !');
    await toast.waitFor();
    Object.assign(layers, {
      titleBar: await zIndex(page.getByRole('banner')),
      downloadBar: await zIndex(page.locator('footer')),
      accountMenu: await zIndex(page.getByRole('menu', { includeHidden: true }).locator('..')),
      toasts: await zIndex(page.locator('[aria-live="polite"]')),
    });
    expect(layers).toEqual({ overlay: '40', titleBar: '20', downloadBar: '20', accountMenu: '30', toasts: '50' });
    expect(errors).toEqual([]);
    await context.close();
  });
});
