// The title bar of a signed-in user from the window's minimum width up: every tab, the search
// box with its shortcut hint and the account button on one line, side by side, with the window
// buttons in the window.
import { describe, expect, it } from 'vitest';
import { testUser } from '../support/user';
import { builtPage } from './harness';

const built = builtPage();

const answers = {
  installed_games: { result: [] },
  list_games: { error: 'api_unreachable' },
  // The longest name the account button shows whole is 12 characters; this one is cut.
  account_me: { result: testUser('Mihajasoa Rakotonirina', 1_500_000) },
  account_library: { result: [] },
  account_wishlist_sync: { result: [] },
  account_notifications: { result: { items: [], unread: 3 } },
  friends_api: { result: { friends: [], incoming: [], outgoing: [], blocked: [] } },
};

describe('the title bar signed in', () => {
  it.each([1100, 1440])('keeps its parts on one line, side by side, at %i px', async (width) => {
    const { context, page, errors } = await built.open(answers);
    await page.setViewportSize({ width, height: 800 });
    await page.getByRole('button', { name: 'Notifications' }).waitFor();

    const parts = await page.evaluate(() => {
      const header = document.querySelector('header')!;
      /** The number of lines of each text inside the element. */
      const lineCounts = (element: Element) => {
        const texts = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
        const counts: number[] = [];
        for (let text = texts.nextNode(); text; text = texts.nextNode()) {
          const range = document.createRange();
          range.selectNodeContents(text);
          counts.push(new Set([...range.getClientRects()].map((rect) => Math.round(rect.top))).size);
        }
        return counts;
      };
      const named = [
        ...[...header.querySelectorAll('nav button')].map((tab) => [tab.textContent, tab] as const),
        ['search', header.querySelector('[role="combobox"]')!.parentElement!] as const,
        ['account', header.querySelector('[aria-haspopup="menu"]')!] as const,
        ['close', header.querySelector('[aria-label="Fermer"]')!] as const,
      ];
      return {
        header: header.getBoundingClientRect().toJSON() as DOMRect,
        parts: named.map(([name, element]) => {
          const { left, right, top, bottom } = element.getBoundingClientRect();
          return { name, left, right, top, bottom, lines: lineCounts(element) };
        }),
      };
    });

    expect(parts.parts.map((part) => part.name)).toEqual(['Accueil', 'Catalogue', 'Bibliothèque', 'Liste de souhaits', 'search', 'account', 'close']);
    for (const [index, part] of parts.parts.entries()) {
      expect(part.lines.every((lines) => lines <= 1), `${part.name} on one line`).toBe(true);
      expect(part.top, part.name).toBeGreaterThanOrEqual(parts.header.top);
      expect(part.bottom, part.name).toBeLessThanOrEqual(parts.header.bottom);
      const next = parts.parts[index + 1];
      if (next) expect(part.right, `${part.name} before ${next.name}`).toBeLessThanOrEqual(next.left);
    }
    expect(parts.parts.at(-1)!.right).toBe(width);

    // The account button says whose it is and the balance, also where it shows the avatar alone,
    // and the shortcut hint stands whole inside the search box.
    const accountButtons = page.getByRole('button', { name: /^Mihajasoa Rakotonirina\s1\s500\s000 Ar$/ });
    const hint = await page.locator('header kbd').evaluate((kbd) => {
      const box = kbd.getBoundingClientRect();
      const field = kbd.parentElement!.getBoundingClientRect();
      return { text: kbd.textContent, inside: box.width > 0 && box.left >= field.left && box.right <= field.right };
    });
    expect({ accountButtons: await accountButtons.count(), hint }).toEqual({
      accountButtons: 1,
      hint: { text: 'Ctrl K', inside: true },
    });
    expect(errors).toEqual([]);
    await context.close();
  });
});
