// The home rows keep the cards the user was looking at through every change of their width, in the
// real client signed in with a download running: the window narrowed from 1,920 to 1,100 px and
// widened again, the friends panel opened and shut (at 1,700 px its opening crosses the step of
// eight cards a page), first with the rows as they came, then with "Nouveautés" turned to its next
// page by "Suivant", then "Fait à Madagascar" at 1,500 px, and last with a row's last card
// focused, which stays in view. After each
// change every row shows the same card first, at the row's start, as near as the row's end
// allows, and reads the page it shows; a width where every card fits puts each row back on its
// first card, which stays first when the row narrows again.
//
// Rows whose cards all fit share one snap position among all their cards; narrowed, the engine
// snaps each to whichever of them it holds first, a choice made afresh for every drawing of the
// rows and often the first card. The narrowing from 1,920 px is therefore taken on several
// drawings of the home view.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { isDeepStrictEqual } from 'node:util';
import { By } from 'selenium-webdriver';

import { buttonByText, click, findCss, launchDownloadingClient, sizeWindow, waitFor } from '../harness/index.js';

// Long enough for the whole test to run while the game downloads.
const DOWNLOAD_SECONDS = 300;

// In the page, for each row by its title: the first card shown whole, with how far its start lies
// from the row's start when it does not lie there, and the page text.
const ROWS = `
  const rows = {};
  for (const section of document.querySelectorAll('main section')) {
    const track = section.querySelector('[data-card]')?.parentElement;
    if (!track) continue;
    const start = track.getBoundingClientRect().left + parseFloat(getComputedStyle(track).paddingLeft);
    const [first] = [...track.children]
      .map((card) => ({ title: card.querySelector('button > span.font-semibold').textContent, left: card.getBoundingClientRect().left }))
      .filter((card) => card.left >= start - 1)
      .sort((a, b) => a.left - b.left);
    const offset = Math.round(first.left - start);
    const page = [...section.querySelectorAll('span')].find((span) => /^\\d+ sur \\d+$/.test(span.textContent)).textContent;
    rows[section.querySelector('h2').textContent] = first.title + (offset === 0 ? '' : ' (' + offset + ' px in)') + ' · ' + page;
  }
  return rows;`;

// The rows of the seed's eight games: every card in one page of eight; six cards a page; and
// "Nouveautés" on its second page, its last six cards.
const WIDE = {
  'Nouveautés': 'Tana 2099 · 1 sur 1',
  'Promos et gratuits': 'Taxi-Brousse Madness · 1 sur 1',
  'Fait à Madagascar': 'Lemur Quest · 1 sur 1',
  'Mis à jour récemment': 'Taxi-Brousse Madness · 1 sur 1',
};
const NARROW = {
  'Nouveautés': 'Tana 2099 · 1 sur 2',
  'Promos et gratuits': 'Taxi-Brousse Madness · 1 sur 1',
  'Fait à Madagascar': 'Lemur Quest · 1 sur 2',
  'Mis à jour récemment': 'Taxi-Brousse Madness · 1 sur 2',
};
const TURNED = { ...NARROW, 'Nouveautés': 'Ala Maizina · 2 sur 2' };
const MADE_HERE_TURNED = { ...NARROW, 'Fait à Madagascar': 'Tsingy Rush · 2 sur 2' };

async function setFriendsPanel(driver, open) {
  await click(driver, By.css('header button[aria-label="Amis"]'), 'the friends toggle');
  const shown = async () => (await driver.findElements(By.css('aside[aria-label="Amis"]'))).length > 0;
  await waitFor(async () => (await shown()) === open, { what: `the friends panel ${open ? 'open' : 'shut'}` });
}

const turnRow = (title) => (driver) =>
  click(driver, By.xpath(`//main//section[.//h2[normalize-space(.)="${title}"]]//button[@aria-label="Suivant"]`), `"Suivant" of ${title}`);
const turnNewReleases = turnRow('Nouveautés');
const turnMadeHere = turnRow('Fait à Madagascar');

// How many drawings of the home view the first narrowing is taken on.
const DRAWINGS = 6;

async function openHome(driver) {
  await click(driver, buttonByText('Catalogue', '//header'), 'the catalogue tab');
  await waitFor(() => findCss(driver, 'main [role=list]'), { what: 'the catalogue' });
  await click(driver, buttonByText('Accueil', '//header'), 'the home tab');
  await waitFor(() => findCss(driver, 'main [aria-roledescription=carousel]'), { what: 'the home view' });
}

// Each change after those, in order, and what the rows read after it.
const STEPS = [
  ['the friends panel opened', (driver) => setFriendsPanel(driver, true), WIDE],
  ['the window narrowed to 1,100 px, the panel open', (driver) => sizeWindow(driver, 1100), NARROW],
  ['the friends panel shut', (driver) => setFriendsPanel(driver, false), NARROW],
  ['"Suivant" in Nouveautés', turnNewReleases, TURNED],
  ['the friends panel opened on the second page', (driver) => setFriendsPanel(driver, true), TURNED],
  ['the friends panel shut on the second page', (driver) => setFriendsPanel(driver, false), TURNED],
  ['the window widened to 1,700 px: every card fits', (driver) => sizeWindow(driver, 1700), WIDE],
  ['the friends panel opened: six cards a page again, from the first', (driver) => setFriendsPanel(driver, true), NARROW],
  ['the friends panel shut', (driver) => setFriendsPanel(driver, false), WIDE],
  ['the window at 1,500 px', (driver) => sizeWindow(driver, 1500), NARROW],
  ['"Suivant" in Fait à Madagascar', turnMadeHere, MADE_HERE_TURNED],
  ['the window widened to 1,920 px', (driver) => sizeWindow(driver, 1920), WIDE],
  ['the window narrowed to 1,500 px: the first page', (driver) => sizeWindow(driver, 1500), NARROW],
  ['the window widened to 1,920 px again', (driver) => sizeWindow(driver, 1920), WIDE],
  [
    'the last card of "Fait à Madagascar" focused, the window narrowed to 1,100 px: the card stays in view',
    async (driver) => {
      await driver.executeScript(`
        const row = [...document.querySelectorAll('main section')].find((section) => section.querySelector('h2')?.textContent === 'Fait à Madagascar');
        [...row.querySelectorAll('[data-card] button')].at(-1).focus();`);
      await sizeWindow(driver, 1100);
    },
    MADE_HERE_TURNED,
  ],
];

// Waits for the rows to read `expected` (the engine's own scrolling and the page's answer to it
// come in the frames after a change); fails with the difference from what they read last.
async function expectRows(driver, expected, what) {
  let last = null;
  const reads = async () => isDeepStrictEqual((last = await driver.executeScript(ROWS)), expected);
  await waitFor(reads, { what }).catch(() => assert.deepEqual(last, expected, what));
}

test('the home rows keep the card shown first through resizes and the friends panel', async (t) => {
  const { driver } = await launchDownloadingClient(t, { downloadSeconds: DOWNLOAD_SECONDS, games: ['Baolina Cup'] });
  await sizeWindow(driver, 1920);
  for (let drawing = 1; drawing <= DRAWINGS; drawing++) {
    await openHome(driver);
    await expectRows(driver, WIDE, `the rows as they came, drawing ${drawing}`);
    await sizeWindow(driver, 1100);
    await expectRows(driver, NARROW, `the window narrowed to 1,100 px, drawing ${drawing}`);
    await sizeWindow(driver, 1920);
    await expectRows(driver, WIDE, `the window widened to 1,920 px, drawing ${drawing}`);
  }

  for (const [what, change, expected] of STEPS) {
    await change(driver);
    await expectRows(driver, expected, `after ${what}`);
  }
});
