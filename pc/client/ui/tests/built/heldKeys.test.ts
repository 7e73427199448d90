import { describe, expect, it } from 'vitest';
import { summary } from '../support/summary';
import { testUser } from '../support/user';
import { builtPage } from './harness';

const built = builtPage();

// A key held down: Playwright sends its keydown again with `repeat` set until it is released.
const REPEATS = 3;

const game = summary({
  slug: 'kart-manja',
  title: 'Kart Manja',
  price_mga: 0,
  download: { url: 'https://cdn.example/kart.zip', size: 1_500_000_000, sha256: 'ab', installed_size: 2_000_000_000, launch: 'kart.exe', mirrors: [] },
});
// Signed in, Kart Manja owned and not installed.
const shell = {
  list_games: { result: [game, summary({ slug: 'dragon-valley', title: 'Dragon Valley' })] },
  installed_games: { result: [] },
  account_me: { result: testUser() },
  account_library: {
    result: [{ slug: 'kart-manja', title: 'Kart Manja', price_paid_mga: 0, acquired_at: '', playtime_minutes: 0, last_played_at: null }],
  },
  account_wishlist_sync: { result: [] },
  install_game: { result: null },
  notifications_reconnect: { result: null },
};

describe('a held key', () => {
  it('on "Installer" installs the game once and leaves its page shown; a new press then opens the downloads', async () => {
    const { context, page, errors } = await built.open(shell);
    await page.getByRole('button', { name: 'Détails' }).click();
    const title = page.locator('main h1');
    await expect.poll(() => title.textContent()).toBe('Kart Manja');
    const hero = page.locator('main article > section').first();
    await hero.getByRole('button', { name: /^Installer/ }).focus();

    for (let press = 0; press < REPEATS; press++) await page.keyboard.down('Enter');
    await page.keyboard.up('Enter');
    const installs = () => page.evaluate(() => window.__fakeShell.calls.filter((call) => call.cmd === 'install_game').length);
    expect(await installs()).toBe(1);
    expect(await title.textContent()).toBe('Kart Manja');

    // The button, now the download's, keeps the focus: a deliberate press is a press.
    await page.keyboard.press('Enter');
    await expect.poll(() => title.textContent()).toBe('Téléchargements');
    expect(await installs()).toBe(1);
    expect(errors).toEqual([]);
    await context.close();
  });

  it('on the account button opens its menu and chooses nothing; a held arrow goes on moving, a held Space types', async () => {
    const { context, page, errors } = await built.open(shell);
    const account = page.locator('header [aria-haspopup="menu"]');
    await account.waitFor();
    await account.focus();
    for (let press = 0; press < REPEATS; press++) await page.keyboard.down('Enter');
    await page.keyboard.up('Enter');
    const focused = () => page.evaluate(() => document.activeElement?.textContent ?? '');
    // The menu open on its start item, not chosen: the library's view is not shown.
    expect(await focused()).toBe('Bibliothèque');
    expect(await page.locator('main h1', { hasText: 'Bibliothèque' }).count()).toBe(0);

    for (let press = 0; press < REPEATS; press++) await page.keyboard.down('ArrowDown');
    await page.keyboard.up('ArrowDown');
    expect(await focused()).toBe('Se déconnecter');

    const search = page.getByRole('banner').getByRole('combobox');
    await search.focus();
    for (let press = 0; press < REPEATS; press++) await page.keyboard.down(' ');
    await page.keyboard.up(' ');
    expect(await search.inputValue()).toBe(' '.repeat(REPEATS));
    expect(errors).toEqual([]);
    await context.close();
  });
});
