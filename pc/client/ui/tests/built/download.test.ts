import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { summary } from '../support/summary';
import { builtPage } from './harness';

const built = builtPage();

const user = {
  id: 'u1',
  email: 'hery@example.mg',
  display_name: 'Hery',
  balance_mga: 0,
  created_at: '2026-01-01T00:00:00Z',
  email_verified: true,
  username: 'hery',
  avatar: 'bleu',
  region: 'Analamanga',
  language: 'fr',
  bio: '',
};
const game = summary({
  slug: 'kart-manja',
  title: 'Kart Manja',
  price_mga: 0,
  version: '1.0.0',
  download: { url: 'https://cdn.example/kart.zip', size: 1_500_000_000, sha256: 'ab', installed_size: 2_000_000_000, launch: 'kart.exe', mirrors: [] },
});
const shell = {
  list_games: { result: [game, summary({ slug: 'dragon-valley', title: 'Dragon Valley' })] },
  installed_games: { result: [] },
  account_me: { result: user },
  account_library: { result: [] },
  account_wishlist_sync: { result: [] },
  account_acquire: { result: user },
  install_game: { result: null },
  pause_game: { result: null },
  notifications_reconnect: { result: null },
};

const progress = (page: Page, phase: string, done: number, speed = 0) =>
  page.evaluate(
    (payload) => window.__fakeShell.emit('game-progress', payload),
    { slug: 'kart-manja', phase, done, total: 1_500_000_000, speed, error: null },
  );
const sent = (page: Page, cmd: string) =>
  page.evaluate((name) => window.__fakeShell.calls.filter((call) => call.cmd === name).map((call) => call.args), cmd);

describe('a download from the game page', () => {
  it('gets a free game, follows its progress, pauses and resumes it, and offers to play it', async () => {
    const { context, page, errors } = await built.open(shell);
    // The first featured game's slide leads to its page.
    await page.getByRole('button', { name: 'Détails' }).click();
    await expect.poll(() => page.locator('main h1').textContent()).toBe('Kart Manja');
    const hero = page.locator('main article > section').first();

    await hero.getByRole('button', { name: 'Obtenir gratuitement' }).click();
    await expect.poll(() => sent(page, 'account_acquire')).toEqual([{ slug: 'kart-manja' }]);
    await expect.poll(() => sent(page, 'install_game')).toHaveLength(1);

    await progress(page, 'download', 630_000_000, 3_200_000);
    const action = hero.getByRole('button', { name: /^Téléchargement/ });
    await expect.poll(() => action.textContent()).toBe('Téléchargement 42 %');
    const bar = page.getByRole('contentinfo');
    await expect.poll(() => bar.locator('p').textContent()).toBe('42 % · 630 Mo / 1,5 Go · 3,2 Mo/s · 5 min restantes');

    await bar.getByRole('button', { name: 'Pause' }).click();
    await expect.poll(() => sent(page, 'pause_game')).toEqual([{ slug: 'kart-manja' }]);
    await progress(page, 'paused', 630_000_000);
    await expect.poll(() => hero.getByRole('button', { name: /^En pause/ }).textContent()).toBe('En pause · 42 %');

    await bar.getByRole('button', { name: 'Reprendre' }).click();
    await expect.poll(() => sent(page, 'install_game')).toHaveLength(2);
    await progress(page, 'download', 1_500_000_000, 4_000_000);
    await progress(page, 'verify', 0);
    await expect.poll(() => hero.getByRole('button', { name: 'Installation…' }).count()).toBe(1);
    await progress(page, 'installed', 0);

    await expect.poll(() => hero.getByRole('button', { name: 'Jouer' }).count()).toBe(1);
    await expect.poll(() => bar.textContent()).toBe('Aucun téléchargement en cours.');
    expect(await page.getByRole('button', { name: 'Désinstaller' }).count()).toBe(1);
    expect(errors).toEqual([]);
    await context.close();
  });
});
