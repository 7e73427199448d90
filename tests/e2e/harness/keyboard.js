// The display's real keyboard, driven through the X test extension (harness/keyboard.py): the X
// server delivers the keys to the window that has the focus, repeats a held key, and the engine
// sees them as a user's keystrokes, unlike WebDriver's, which go to the page alone. Keys are X key
// names: "Return", "space", "Down".
import { execFile, execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const SCRIPT = path.join(path.dirname(fileURLToPath(import.meta.url)), 'keyboard.py');

const keyboard = (...args) => promisify(execFile)('/usr/bin/python3', [SCRIPT, ...args.map(String)]);

// Keys pressed by keyDown and not yet released: the display is shared with every later test of
// the file.
const down = new Set();
process.on('exit', () => {
  for (const key of down) execFileSync('/usr/bin/python3', [SCRIPT, 'up', key]);
});

// Presses `key` and keeps it down until keyUp, releaseKeys or the end of the test process.
export async function keyDown(key) {
  down.add(key);
  await keyboard('down', key);
}
// Releases `key`, wherever the focus is now.
export async function keyUp(key) {
  await keyboard('up', key);
  down.delete(key);
}
// Releases every key that keyDown pressed and nothing released since.
export const releaseKeys = () => Promise.all([...down].map(keyUp));
// A keystroke: `key` pressed and released.
export const pressKey = (key) => keyboard('press', key);
// Keystrokes, one after the other: each of `keys` pressed and released.
export const typeKeys = (...keys) => keyboard('type', ...keys);
// `key` held down for `ms` milliseconds, the server repeating it, then released. With
// `countRepeats`, resolves to the number of the server's repeats that reached the window focused at
// the press; the count listens there through the input extension, which takes every press from a
// program reading the core key events (GDK_CORE_DEVICE_EVENTS=1): count only where the program
// reads the input extension's.
export async function holdKey(key, ms, { countRepeats = false } = {}) {
  const { stdout } = await keyboard(countRepeats ? 'count' : 'hold', key, ms);
  return countRepeats ? Number(stdout.trim()) : undefined;
}
