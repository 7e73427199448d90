// The client's views, each with how a user opens it from the title bar, signed in; the game's
// page is that of `VIEW_GAME`, from the catalogue.
import { By } from 'selenium-webdriver';

import { buttonByText, click, findCss, gameCard, openSettings, textOf } from './ui.js';
import { waitFor } from './wait.js';

export const VIEW_GAME = 'Nosy Drift';

async function openTab(driver, tab, title = tab) {
  await click(driver, buttonByText(tab, '//header'), `the ${tab} tab`);
  if (title) await waitFor(async () => (await textOf(driver, 'main h1')) === title, { what: `the ${tab} view` });
  else await waitFor(() => findCss(driver, 'main [aria-roledescription=carousel]'), { what: `the ${tab} view` });
}

export const VIEWS = [
  { name: 'home', open: (driver) => openTab(driver, 'Accueil', null) },
  { name: 'catalogue', open: (driver) => openTab(driver, 'Catalogue') },
  { name: 'library', open: (driver) => openTab(driver, 'Bibliothèque') },
  { name: 'wishlist', open: (driver) => openTab(driver, 'Liste de souhaits') },
  {
    name: 'downloads',
    open: async (driver) => {
      await click(driver, By.css('button[title="Téléchargements"]'), 'the downloads button');
      await waitFor(async () => (await textOf(driver, 'main h1')) === 'Téléchargements', { what: 'the downloads view' });
    },
  },
  { name: 'settings', open: (driver) => openSettings(driver) },
  {
    name: 'game',
    open: async (driver) => {
      await openTab(driver, 'Catalogue');
      await click(driver, gameCard(VIEW_GAME), `the card of ${VIEW_GAME}`);
      await waitFor(async () => (await textOf(driver, 'main h1')) === VIEW_GAME, { what: `the page of ${VIEW_GAME}` });
    },
  },
];
