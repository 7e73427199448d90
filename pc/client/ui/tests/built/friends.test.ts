// The friends panel and the notifications bell in the built page: where they sit, how they look
// and that they work over the fake shell.
import { describe, expect, it } from 'vitest';
import { motionsEnded } from '../support/motion.js';
import { testUser } from '../support/user';
import { builtPage } from './harness';

const built = builtPage();

const minutesAgo = (minutes: number) => new Date(Date.now() - minutes * 60_000).toISOString();

const overview = {
  friends: [
    { username: 'lina', display_name: 'Lina Rakoto', avatar: 'rose', presence: { status: 'in_game', game: { title: 'Lemur Quest' } } },
    { username: 'tojo', display_name: 'Tojo Randria', avatar: 'vert', presence: { status: 'online' } },
    { username: 'fara', display_name: 'Fara Ranaivo', avatar: 'jaune', presence: { status: 'offline', last_seen: minutesAgo(90) } },
  ],
  incoming: [{ username: 'kanto', display_name: 'Kanto Rasoa', avatar: 'violet' }],
  outgoing: [{ username: 'nomena', display_name: 'Nomena Rabe', avatar: 'cyan' }],
  blocked: [{ username: 'troll42', display_name: 'Troll 42', avatar: 'gris' }],
};

const suggestions = [{ username: 'haja', display_name: 'Haja Rakotobe', avatar: 'rouge', relation: 'none', mutual: 2 }];

const notifications = {
  items: [
    { id: 3, kind: 'friend_request', read: false, created_at: minutesAgo(2), data: { display_name: 'Kanto Rasoa', username: 'kanto', avatar: 'violet' } },
    { id: 2, kind: 'purchase', read: true, created_at: minutesAgo(60 * 26), data: { title: 'Zebu Run', price_mga: 2500 } },
  ],
  unread: 120,
};

const answers = {
  installed_games: { result: [] },
  account_me: { result: testUser('Ravo', 25_000) },
  account_library: { result: [] },
  account_wishlist_sync: { result: [] },
  account_notifications: { result: notifications },
  account_notifications_read: { result: { unread: 119 } },
  friends_api: [{ result: overview }, { result: suggestions }],
};

describe('the friends panel and the bell in the page', () => {
  it('sit beside the main area and in the title bar, and read as the server says', async () => {
    const { context, page, errors } = await built.open(answers);
    await page.evaluate(() => localStorage.setItem('zumi-friends-open', '1'));
    await page.reload();
    const panel = page.getByRole('complementary', { name: 'Amis' });
    await panel.getByText('Joue à Lemur Quest').waitFor();
    const box = (await panel.boundingBox())!;
    expect(box.width).toBe(320);
    expect(box.x + box.width).toBe(1440);
    expect(await panel.getByText('Vu il y a 2 heures').isVisible()).toBe(true);
    const dot = panel.locator('[data-presence="in_game"]');
    expect(await dot.evaluate((element) => getComputedStyle(element).width)).toBe('12px');
    expect(await page.getByRole('button', { name: 'Amis', exact: true }).textContent()).toBe('1');

    const bell = page.getByRole('button', { name: 'Notifications' });
    expect(await bell.textContent()).toBe('99+');
    await bell.click();
    const list = page.getByRole('dialog', { name: 'Notifications' });
    await list.getByText('Kanto Rasoa veut être ton ami').waitFor();
    // The list pops in, slightly lower and smaller at first.
    await list.evaluate(motionsEnded);
    const listBox = (await list.boundingBox())!;
    expect(listBox.width).toBe(384);
    // The list lies above the friends panel.
    const hit = await page.evaluate(
      ([x, y]) => document.elementFromPoint(x!, y!)?.closest('[role="dialog"]') !== null,
      [listBox.x + 20, listBox.y + listBox.height - 10],
    );
    expect(hit).toBe(true);
    await list.getByText('Kanto Rasoa veut être ton ami').click();
    await expect.poll(() => bell.textContent()).toBe('99+');
    expect(await page.getByRole('dialog').count()).toBe(0);
    expect(errors).toEqual([]);
    await context.close();
  });

  it("opens a friend's menu with 8 px corners", async () => {
    const { context, page, errors } = await built.open(answers);
    await page.evaluate(() => localStorage.setItem('zumi-friends-open', '1'));
    await page.reload();
    const panel = page.getByRole('complementary', { name: 'Amis' });
    await panel.getByText('Lina Rakoto').hover();
    await panel.getByRole('button', { name: "Plus d'actions : Lina Rakoto" }).click();
    const menu = panel.getByRole('menu');
    // The menu pops in, slightly smaller at first.
    await menu.evaluate(motionsEnded);
    expect(await menu.evaluate((element) => getComputedStyle(element).borderRadius)).toBe('8px');
    expect(await menu.evaluate((element) => element.getBoundingClientRect().width)).toBe(224);
    expect(errors).toEqual([]);
    await context.close();
  });
});
