// The page read by axe-core, the accessibility checker, in the real client: every view signed in
// with a game downloading, then the friends panel, the bell's panel, the account menu and the
// search's list open over the home view, and, signed out, the sign-in dialog. Any fault fails the
// test, naming where it was found, apart from those left out below.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By, Key } from 'selenium-webdriver';

import { VIEWS, afterMotion, auditPage, buttonByText, click, findCss, launchDownloadingClient, waitFor } from '../harness/index.js';

// Long enough for the download to last the whole test.
const DOWNLOAD_SECONDS = 600;

const SKIPPED = [
  { rule: 'color-contrast', reason: "the design's colours: muted texts and dimmed controls on the dark surfaces are the look asked for" },
  { rule: 'label-content-name-mismatch', within: 'header', reason: "the title bar's buttons keep the names the product gives them, without the counters they show" },
];

test('axe finds no fault in any view, nor with the panels, the menu, the list or the dialog open', async (t) => {
  const { driver } = await launchDownloadingClient(t, { downloadSeconds: DOWNLOAD_SECONDS, games: ['Baolina Cup'] });
  const faults = [];
  // Audits the page, once the pop-up `shown` (a selector) stands still when one opened (a view
  // showing a download's progress never does).
  const audit = async (where, shown = null) => {
    if (shown) await afterMotion(driver, await driver.findElement(By.css(shown)));
    for (const fault of await auditPage(driver, SKIPPED)) faults.push(`${where}: ${fault}`);
  };

  for (const view of VIEWS) {
    await view.open(driver);
    await audit(`the ${view.name} view`);
  }
  await VIEWS[0].open(driver);

  const toggle = By.css('header button[aria-label="Amis"]');
  await click(driver, toggle, 'the friends toggle');
  await waitFor(() => findCss(driver, 'aside[aria-label="Amis"]'), { what: 'the friends panel' });
  await audit('the friends panel open', 'aside[aria-label="Amis"]');
  await click(driver, toggle, 'the friends toggle');
  await waitFor(async () => !(await findCss(driver, 'aside[aria-label="Amis"]')), { what: 'the friends panel shut' });
  await audit('the friends panel shut');

  await click(driver, By.css('header button[aria-label="Notifications"]'), 'the bell');
  await waitFor(() => findCss(driver, '[role=dialog][aria-label="Notifications"]'), { what: "the bell's panel" });
  await audit("the bell's panel open", '[role=dialog][aria-label="Notifications"]');
  await driver.actions().sendKeys(Key.ESCAPE).perform();
  await waitFor(async () => !(await findCss(driver, '[role=dialog][aria-label="Notifications"]')), { what: "the bell's panel shut" });

  const account = By.css('header [aria-haspopup="menu"]');
  await click(driver, account, 'the account button');
  await waitFor(async () => (await driver.findElement(account).getAttribute('aria-expanded')) === 'true', { what: 'the account menu' });
  await audit('the account menu open', 'header [role=menu]');
  await driver.actions().sendKeys(Key.ESCAPE).perform();
  await waitFor(async () => (await driver.findElement(account).getAttribute('aria-expanded')) === 'false', { what: 'the account menu shut' });

  const box = await driver.findElement(By.css('header [role=combobox]'));
  await box.click();
  await box.sendKeys('lemur');
  await waitFor(() => findCss(driver, 'header [role=listbox] [role=option]'), { what: "the search's list" });
  await audit("the search's list open", 'header [role=listbox]');
  await box.sendKeys(Key.ESCAPE);

  await click(driver, account, 'the account button');
  await click(driver, By.xpath('//*[@role="menuitem"][normalize-space(.)="Se déconnecter"]'), 'the sign-out item');
  await click(driver, buttonByText('Se connecter', '//header'), 'the sign-in button');
  await waitFor(() => findCss(driver, '[role=dialog][aria-modal=true]'), { what: 'the sign-in dialog' });
  await audit('the sign-in dialog open', '[role=dialog][aria-modal=true]');

  assert.deepEqual(faults, []);
});
