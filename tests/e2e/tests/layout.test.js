// The page's layout across window widths in the real client, signed in, with one download running
// and one paused: in every view, at widths from the window's minimum to a full-HD screen, with the
// friends panel shut and open, and once with the bell's panel open, every visible control lies
// inside its card or panel and inside the window, is covered by nothing, shows its whole label and
// has an accessible name. A fault names its view, width, panel state and control.
//
// What the look asks for on purpose is not a fault: a text cut with an ellipsis (titles of cards,
// of the download bar and of the slide thumbnails); the counters that stand across the corner of
// the title bar's buttons; the account button's name and balance, shown to assistive technology
// alone below 1280 px; controls scrolled out of their scroll area (below the main area's fold,
// beyond a home row's page); and what an open pop-up covers.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { By } from 'selenium-webdriver';

import {
  VIEWS,
  afterMotion,
  buttonByText,
  click,
  findCss,
  launchDownloadingClient,
  screenshot,
  sizeWindow,
  waitFor,
} from '../harness/index.js';

// Long enough for both downloads to last the whole test.
const DOWNLOAD_SECONDS = 900;
const WIDTHS = [1100, 1280, 1440, 1536, 1920];
const OWNED = ['Baolina Cup', 'Lemur Quest'];
// The cases kept as pictures: every view at both ends of the widths with the panel open, and the
// library at the default width.
const pictured = (view, width, open) => (open && (width === 1100 || width === 1920)) || (view === 'library' && width === 1440);

// In the page: the faults of the visible controls inside `arguments[0]` (the whole page when
// null), read at every scroll position of the main area that brings new controls wholly into view.
const FAULTS = `
  const scope = arguments[0] ?? document.body;
  const SLACK = 1;
  const CONTROLS = 'button, a[href], input:not([type=hidden]), select, textarea, [role=button], [role=switch], [role=menuitem], [role=option], [role=combobox]';
  const describe = (element) => {
    const name = nameOf(element);
    const tag = element.tagName.toLowerCase() + (element.getAttribute('role') ? '[role=' + element.getAttribute('role') + ']' : '');
    return name ? tag + ' "' + name.slice(0, 60) + '"' : tag + ' (' + element.className.toString().slice(0, 60) + ')';
  };
  const textWithin = (element) => {
    let text = '';
    for (const node of element.childNodes) {
      if (node.nodeType === Node.TEXT_NODE) text += node.textContent;
      else if (node.nodeType === Node.ELEMENT_NODE && node.getAttribute('aria-hidden') !== 'true') {
        text += node.tagName === 'IMG' ? node.alt : textWithin(node);
      }
    }
    return text;
  };
  // The accessible name, by the rules the page relies on: labelled by, label, the label elements
  // of a field, the text content, the title, the placeholder.
  function nameOf(element) {
    const by = element.getAttribute('aria-labelledby');
    const candidates = [
      by && by.split(/\\s+/).map((id) => document.getElementById(id)?.textContent ?? '').join(' '),
      element.getAttribute('aria-label'),
      element.labels && [...element.labels].map(textWithin).join(' '),
      !['INPUT', 'SELECT', 'TEXTAREA'].includes(element.tagName) && textWithin(element),
      element.getAttribute('title'),
      element.getAttribute('placeholder'),
    ];
    return (candidates.find((text) => text && text.trim()) ?? '').replace(/\\s+/g, ' ').trim();
  }
  const inside = (box, outer, axes = 'xy') =>
    (!axes.includes('x') || (box.left >= outer.left - SLACK && box.right <= outer.right + SLACK)) &&
    (!axes.includes('y') || (box.top >= outer.top - SLACK && box.bottom <= outer.bottom + SLACK));
  const painted = (style) => {
    const seen = (colour) => colour && colour !== 'transparent' && !/rgba\\(.*,\\s*0\\)$/.test(colour);
    return seen(style.backgroundColor) ||
      ['Top', 'Right', 'Bottom', 'Left'].some((side) => parseFloat(style['border' + side + 'Width']) > 0 && seen(style['border' + side + 'Color']));
  };
  // The nearest ancestor drawn as a surface (a card, a panel, a bar), else the window.
  const cardOf = (element) => {
    for (let up = element.parentElement; up && up !== document.body; up = up.parentElement) {
      if (painted(getComputedStyle(up))) return up;
    }
    return null;
  };
  const windowBox = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };

  // The faults of one control, or null while a scroll area keeps it (partly) out of view.
  const judge = (control) => {
    const box = control.getBoundingClientRect();
    const faults = [];
    for (let up = control.parentElement; up; up = up.parentElement) {
      const style = getComputedStyle(up);
      const outer = up.getBoundingClientRect();
      const client = { left: outer.left + up.clientLeft, top: outer.top + up.clientTop };
      client.right = client.left + up.clientWidth;
      client.bottom = client.top + up.clientHeight;
      for (const [axis, overflow] of [['x', style.overflowX], ['y', style.overflowY]]) {
        if (overflow === 'auto' || overflow === 'scroll') {
          if (!inside(box, client, axis)) return null;
        } else if ((overflow === 'hidden' || overflow === 'clip') && !inside(box, outer, axis)) {
          faults.push('cut by ' + describe(up) + ' on ' + axis);
        }
      }
    }
    if (!inside(box, windowBox)) faults.push('outside the window');
    const card = cardOf(control);
    if (card && !inside(box, card.getBoundingClientRect())) faults.push('outside its card ' + describe(card));
    const hit = document.elementFromPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    if (hit && !control.contains(hit)) faults.push('covered by ' + describe(hit));
    // Every line of its label inside its box, unless a text cut with an ellipsis holds it.
    const texts = document.createTreeWalker(control, NodeFilter.SHOW_TEXT);
    for (let text = texts.nextNode(); text; text = texts.nextNode()) {
      // Text hidden but for assistive technology (a name the button shows only in part) is no label.
      if (!text.textContent.trim() || text.parentElement.getBoundingClientRect().width <= 1) continue;
      let ellipsis = false;
      for (let up = text.parentElement; up && !ellipsis; up = up === control ? null : up.parentElement) {
        ellipsis = getComputedStyle(up).textOverflow === 'ellipsis';
      }
      if (ellipsis) continue;
      const range = document.createRange();
      range.selectNodeContents(text);
      if ([...range.getClientRects()].some((line) => line.width > 0 && !inside(line, box))) {
        faults.push('label cut: "' + text.textContent.trim().slice(0, 40) + '"');
      }
    }
    // A counter stands across its button's corner on purpose.
    const counter = [...control.querySelectorAll('*')].some(
      (part) => getComputedStyle(part).position === 'absolute' && !inside(part.getBoundingClientRect(), box));
    if (control.scrollWidth > control.clientWidth + SLACK && !counter && control.tagName !== 'SELECT' && control.tagName !== 'INPUT') {
      faults.push('content wider than its box (' + control.scrollWidth + ' > ' + control.clientWidth + ')');
    }
    if (!nameOf(control)) faults.push('no accessible name');
    return faults;
  };

  const main = document.querySelector('main');
  const start = main.scrollTop;
  const judged = new Map();
  const step = Math.max(100, Math.floor(main.clientHeight / 2));
  for (let top = 0; ; top += step) {
    main.scrollTop = top;
    for (const control of scope.querySelectorAll(CONTROLS)) {
      if (judged.has(control)) continue;
      const box = control.getBoundingClientRect();
      if (box.width <= 1 || box.height <= 1) continue;
      if (!control.checkVisibility({ opacityProperty: true, visibilityProperty: true })) continue;
      const faults = judge(control);
      if (faults) judged.set(control, faults);
    }
    if (main.scrollTop + main.clientHeight >= main.scrollHeight) break;
  }
  main.scrollTop = start;
  return {
    faults: [...judged].flatMap(([control, faults]) => faults.map((fault) => describe(control) + ': ' + fault)),
    controls: [...judged.keys()].map((control) => ({ control, what: describe(control) })),
  };`;

async function setFriendsPanel(driver, open) {
  const shown = async () => (await driver.findElements(By.css('aside[aria-label="Amis"]'))).length > 0;
  if ((await shown()) !== open) await click(driver, By.css('header button[aria-label="Amis"]'), 'the friends toggle');
  await waitFor(async () => (await shown()) === open, { what: `the friends panel ${open ? 'open' : 'shut'}` });
}

// Reads the faults once the page stands still; a fault seen twice in a row is kept (a slide or a
// download's figures may change between two reads). With `names`, also asks the engine for the
// accessible name of every control judged (one request each, so only where asked).
async function faultsOf(driver, { scope = null, names = false } = {}) {
  await afterMotion(driver);
  const first = await driver.executeScript(FAULTS, scope);
  const unnamed = [];
  if (names) {
    for (const { control, what } of first.controls) {
      if (!(await control.getAccessibleName()).trim()) unnamed.push(`${what}: no accessible name in the engine`);
    }
  }
  if (first.faults.length === 0) return unnamed;
  await afterMotion(driver);
  const second = new Set((await driver.executeScript(FAULTS, scope)).faults);
  return [...first.faults.filter((fault) => second.has(fault)), ...unnamed];
}

test('every control fits its card and the window at every width, with the friends panel shut and open', async (t) => {
  // Signed in; both owned games downloading, the first one paused.
  const { driver } = await launchDownloadingClient(t, { downloadSeconds: DOWNLOAD_SECONDS, games: OWNED });
  await VIEWS.find((view) => view.name === 'downloads').open(driver);
  await click(driver, buttonByText('Pause', '//main//section[@aria-label="En cours"]'), 'the pause button');
  await waitFor(async () => (await driver.findElements(buttonByText('Reprendre', '//main'))).length > 0, { what: 'the paused download' });

  const faults = [];
  for (const view of VIEWS) {
    await view.open(driver);
    for (const open of [false, true]) {
      await setFriendsPanel(driver, open);
      for (const width of WIDTHS) {
        await sizeWindow(driver, width);
        if (pictured(view.name, width, open)) await screenshot(driver, `layout-${view.name}-${width}-${open ? 'panel' : 'no-panel'}`);
        const state = `${view.name} at ${width} px, friends panel ${open ? 'open' : 'shut'}`;
        for (const fault of await faultsOf(driver, { names: open && width === 1100 })) faults.push(`${state}: ${fault}`);
      }
    }
  }

  // The bell's panel, open over the home view: its own controls.
  await VIEWS[0].open(driver);
  await sizeWindow(driver, 1100);
  await click(driver, By.css('header button[aria-label="Notifications"]'), 'the bell');
  const panel = await waitFor(() => findCss(driver, '[role=dialog][aria-label="Notifications"]'), { what: "the bell's panel" });
  await screenshot(driver, 'layout-bell-1100-panel');
  for (const fault of await faultsOf(driver, { scope: panel, names: true })) faults.push(`bell's panel at 1100 px, friends panel open: ${fault}`);

  assert.deepEqual(faults, []);
});
