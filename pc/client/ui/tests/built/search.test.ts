import { describe, expect, it } from 'vitest';
import { summary } from '../support/summary';
import { builtPage } from './harness';

const built = builtPage();

const games = [
  summary({ slug: 'kart-1', title: 'Kart Manja', studio: 'Tsara', genres: ['Course'], popularity: 1 }),
  summary({ slug: 'kart-2', title: 'Kart Tana', studio: 'Tsara', genres: ['Course'], popularity: 2 }),
  summary({ slug: 'dragon-valley', title: 'Dragon Valley', studio: 'Ala', genres: ['Aventure'] }),
];
const shell = { installed_games: { result: [] }, account_me: { result: null }, list_games: { result: games } };

describe('the header search in the page', () => {
  it('finds games as the user types, picks one with the keyboard and shows its page', async () => {
    const { context, page, errors } = await built.open(shell);
    const box = page.getByRole('combobox', { name: 'Rechercher un jeu…' });
    await page.locator('body').press('Control+k');
    await expect.poll(() => box.evaluate((input) => input === document.activeElement)).toBe(true);

    await box.pressSequentially('karr');
    const rows = page.getByRole('option');
    await expect.poll(() => rows.allTextContents()).toEqual([
      'Kart TanaTsara · Course15\u202f000 Ar',
      'Kart ManjaTsara · Course15\u202f000 Ar',
    ]);
    if (process.env.SHOT) await page.screenshot({ path: process.env.SHOT });

    await box.press('ArrowDown');
    await box.press('ArrowDown');
    await box.press('Enter');
    await expect.poll(() => page.locator('main h1').textContent()).toMatch(/^(kart-1|Kart Manja)$/);
    expect(await box.inputValue()).toBe('');
    expect(await rows.count()).toBe(0);
    expect(await page.evaluate(() => localStorage.getItem('zumi-recent-searches'))).toBe('["karr"]');
    expect(errors).toEqual([]);
    await context.close();
  });
});
