// Enter pressed twice, 0.3 s apart, in the real client: on a friend's "Retirer de mes amis" or
// "Bloquer", the first opens the confirmation step on "Retour" and the second goes back; the
// friend stays a friend. A confirmation is given on purpose.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { By, Key } from 'selenium-webdriver';

import { click, demoFriends, launchSignedInClient, screenshot, waitFor } from '../harness/index.js';

// A quick double press of Enter.
const ENTER_GAP_MS = 300;

// The text of the focused element, and whether it is a menu item.
const focused = (driver) =>
  driver.executeScript('return [document.activeElement.textContent.trim(), document.activeElement.getAttribute("role")]');

// Each friend's menu choice that asks a confirmation, and the Down arrows from the menu's first item to it.
const choices = [
  { username: 'lina', choice: 'Retirer de mes amis', downs: 1 },
  { username: 'tojo', choice: 'Bloquer', downs: 2 },
];

test('Enter twice, 0.3 s apart, on a friend\'s "Retirer de mes amis" or "Bloquer" leaves the friend a friend', async (t) => {
  const { driver, store } = await launchSignedInClient(t);
  const before = await demoFriends(store.url);
  for (const { username } of choices) assert.ok(before.friends.includes(username), `${username} is a friend of the demo account`);

  await click(driver, By.css('header button[aria-label="Amis"]'), 'the friends toggle');
  const walk = [];
  for (const { username, choice, downs } of choices) {
    // The friend's menu button: gone once the friendship ends, even with the person still shown among the suggestions.
    const menuButton = `aside [data-username="${username}"] button[aria-haspopup="menu"]`;
    const trigger = await waitFor(() => driver.findElement(By.css(menuButton)).catch(() => null), {
      what: `the menu button of ${username}`,
    });
    await driver.executeScript('arguments[0].focus({ focusVisible: true })', trigger);
    await driver.actions().sendKeys(Key.ENTER).perform();
    for (let down = 0; down < downs; down++) await driver.actions().sendKeys(Key.ARROW_DOWN).perform();
    assert.deepEqual(await focused(driver), [choice, 'menuitem']);

    await driver.actions().sendKeys(Key.ENTER).perform();
    await sleep(ENTER_GAP_MS);
    await driver.actions().sendKeys(Key.ENTER).perform();
    // Either the second Enter confirmed (the menu shut, the friend leaves once the store answered) or it went back.
    const after = await waitFor(
      async () => {
        if ((await driver.findElements(By.css(menuButton))).length === 0) return { gone: true, text: null };
        const [text] = await focused(driver);
        return text === 'Voir le profil' ? { gone: false, text } : null;
      },
      { what: `${username} no longer a friend, or the menu back at its first step` },
    );
    walk.push({ username, ...after });
    await screenshot(driver, `enter-twice-${username}`);
    await driver.actions().sendKeys(Key.ESCAPE).perform();
  }

  const lists = await demoFriends(store.url);
  for (const { username, choice } of choices) {
    assert.ok(lists.friends.includes(username), `${username} is still a friend after "${choice}" (${JSON.stringify(lists)})`);
  }
  assert.deepEqual(
    walk,
    choices.map(({ username }) => ({ username, gone: false, text: 'Voir le profil' })),
  );
});
