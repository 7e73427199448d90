// The catalogue of a signed-in player in the real client, at the window's minimum width and at
// its default width, in the engine's own fonts: the title bar keeps every part on one line with
// the search box's shortcut hint, the account button is named by the player's name and balance
// also where it shows the avatar alone, and no price breaks across lines.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import {
  DEMO_EMAIL,
  DEMO_PASSWORD,
  afterMotion,
  buttonByText,
  click,
  demoSeed,
  launchClient,
  screenshot,
  signInThroughDialog,
  sizeWindow,
  textOf,
  waitFor,
} from '../harness/index.js';

const money = (amount) => `${amount.toLocaleString('fr-FR').replace(/\s/g, '\u202f')} Ar`;

// In the page: the title bar's parts and every price of the main area, each with its box and the
// number of lines its text takes.
const LAYOUT = `
  // The most lines any text inside the element takes.
  const lines = (element) => {
    const texts = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
    let most = 0;
    for (let text = texts.nextNode(); text; text = texts.nextNode()) {
      const range = document.createRange();
      range.selectNodeContents(text);
      most = Math.max(most, new Set([...range.getClientRects()].map((rect) => Math.round(rect.top))).size);
    }
    return most;
  };
  const part = (name, element) => {
    const { left, right, top, bottom } = element.getBoundingClientRect();
    return { name, left, right, top, bottom, lines: lines(element) };
  };
  const header = document.querySelector('header');
  const search = header.querySelector('[role=combobox]').parentElement;
  const prices = [...document.querySelectorAll('main *')].filter(
    (element) => element.children.length === 0 && /\\d\\sAr$/.test(element.textContent));
  return {
    width: innerWidth,
    header: header.getBoundingClientRect().toJSON(),
    parts: [
      ...[...header.querySelectorAll('nav button')].map((tab) => part(tab.textContent, tab)),
      part('search', search),
      part('account', header.querySelector('[aria-haspopup=menu]')),
      part('close', header.querySelector('[aria-label="Fermer"]')),
    ],
    hint: part(search.querySelector('kbd')?.textContent ?? 'no hint', search.querySelector('kbd') ?? search),
    prices: prices.map((price) => ({ text: price.textContent, lines: lines(price) })),
  };`;

test('the catalogue signed in, at the minimum and the default width', async (t) => {
  const { driver } = await launchClient(t);
  const seed = await demoSeed();
  const demo = seed.users.find((user) => user.username === seed.demo_username);

  await signInThroughDialog(driver, DEMO_EMAIL, DEMO_PASSWORD);
  const account = await waitFor(() => driver.findElement(By.css('header [aria-haspopup=menu]')).catch(() => null), {
    what: 'the account button',
  });
  await click(driver, buttonByText('Catalogue', '//header'), 'the catalogue tab');
  await waitFor(async () => (await textOf(driver, 'main h1')) === 'Catalogue', { what: 'the catalogue' });

  for (const width of [1100, 1440]) {
    await sizeWindow(driver, width);
    await waitFor(async () => (await driver.findElements(By.css('main button s'))).length > 0, { what: 'the discounted games' });
    await screenshot(driver, `catalogue-${width}`);
    await afterMotion(driver);
    const layout = await driver.executeScript(LAYOUT);

    for (const [index, part] of layout.parts.entries()) {
      assert.ok(part.lines <= 1, `${part.name} on one line at ${width} px`);
      assert.ok(part.top >= layout.header.top && part.bottom <= layout.header.bottom, `${part.name} inside the bar at ${width} px`);
      const next = layout.parts[index + 1];
      if (next) assert.ok(part.right <= next.left, `${part.name} before ${next.name} at ${width} px`);
    }
    assert.equal(layout.parts.at(-1).right, width);
    const [search] = layout.parts.filter((part) => part.name === 'search');
    assert.equal(layout.hint.name, 'Ctrl K');
    assert.ok(layout.hint.left >= search.left && layout.hint.right <= search.right, `the hint inside the box at ${width} px`);
    assert.deepEqual(layout.prices.filter((price) => price.lines !== 1), [], `prices on one line at ${width} px`);
    assert.equal(
      (await account.getAccessibleName()).replace(/\s+/g, ' '),
      `${demo.display_name} ${money(demo.balance_mga)}`.replace(/\s+/g, ' '),
    );
  }
});
