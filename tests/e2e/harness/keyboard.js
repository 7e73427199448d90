// The display's real keyboard, driven through the X test extension (harness/keyboard.py): the X
// server delivers the keys to the window that has the focus, repeats a held key, and the engine
// sees them as a user's keystrokes, unlike WebDriver's, which go to the page alone. Keys are X key
// names: "Return", "space", "Down".
import { execFile } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const SCRIPT = path.join(path.dirname(fileURLToPath(import.meta.url)), 'keyboard.py');

const keyboard = (...args) => promisify(execFile)('/usr/bin/python3', [SCRIPT, ...args.map(String)]);

// Presses `key` and keeps it down.
export const keyDown = (key) => keyboard('down', key);
// Releases `key`, wherever the focus is now.
export const keyUp = (key) => keyboard('up', key);
// A keystroke: `key` pressed and released.
export const pressKey = (key) => keyboard('press', key);
// `key` held down for `ms` milliseconds, the server repeating it, then released.
export const holdKey = (key, ms) => keyboard('hold', key, ms);
