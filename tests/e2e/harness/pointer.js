// The display's real pointer, driven through the X test extension (harness/pointer.py): events
// reach the window manager as a user's mouse would, unlike WebDriver's, which stay in the page.
import { execFile } from 'node:child_process';
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { PATIENCE_MS } from './wait.js';

const SCRIPT = path.join(path.dirname(fileURLToPath(import.meta.url)), 'pointer.py');

const pointer = (command, ...numbers) =>
  promisify(execFile)('/usr/bin/python3', [SCRIPT, command, ...numbers.map((value) => String(Math.round(value)))]);

// Moves the pointer to screen point `to` and leaves it there.
export async function movePointer(to) {
  await pointer('move', to.x, to.y);
}

// Presses the left button at screen point `from`, moves it by `by`, and releases it.
export async function dragPointer(from, by) {
  await pointer('drag', from.x, from.y, by.x, by.y);
}

// The screen point at the centre of `element` of the page in the window of `driver`, and the
// same point in the page (`inPage`), with the element's height.
export async function centreOnScreen(driver, element) {
  const window = await driver.manage().window().getRect();
  const box = await driver.executeScript(
    'const box = arguments[0].getBoundingClientRect();' +
      'return { x: box.left + box.width / 2, y: box.top + box.height / 2, height: box.height };',
    element,
  );
  return { x: window.x + box.x, y: window.y + box.y, height: box.height, inPage: box };
}

// Clicks `element` of the page in the window of `driver` with the real pointer, at its centre.
// For a button that minimises the window: the driver's own click waits for the page to draw
// again, which a minimised, suspended page never does.
export async function clickOnScreen(driver, element) {
  const { x, y } = await centreOnScreen(driver, element);
  await pointer('click', x, y);
}

// Double-clicks `element` with the real pointer, at its centre, the second click `gapMs` after
// the first: the engine counts the clicks as a user's (the second one's `detail` is 2).
export async function doubleClickOnScreen(driver, element, gapMs) {
  const { x, y } = await centreOnScreen(driver, element);
  await pointer('double', x, y, gapMs);
}

// The double-click time of the desktop of a program started in `home` (its `prepareHome`): long
// enough for a test to wait, between a double click's two clicks, for what the first one does.
export async function allowSlowDoubleClicks(home) {
  const folder = path.join(home, '.config/gtk-3.0');
  await mkdir(folder, { recursive: true });
  await writeFile(path.join(folder, 'settings.ini'), `[Settings]\ngtk-double-click-time=${2 * PATIENCE_MS}\n`);
}

// Double-clicks `element` with the real pointer, at its centre, the second click once `between()`
// has resolved: the engine counts it as the second click (`detail` 2) in a program whose desktop
// allows slow double clicks (`allowSlowDoubleClicks`). Resolves to the point clicked in the page.
export async function doubleClickOnScreenAfter(driver, element, between) {
  const { x, y, inPage } = await centreOnScreen(driver, element);
  await pointer('click', x, y);
  await between();
  await pointer('click', x, y);
  return inPage;
}
