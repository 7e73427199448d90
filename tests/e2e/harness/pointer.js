// The display's real pointer, driven through the X test extension (harness/pointer.py): events
// reach the window manager as a user's mouse would, unlike WebDriver's, which stay in the page.
import { execFile } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const SCRIPT = path.join(path.dirname(fileURLToPath(import.meta.url)), 'pointer.py');

// Presses the left button at screen point `from`, moves it by `by`, and releases it.
export async function dragPointer(from, by) {
  await promisify(execFile)('/usr/bin/python3', [
    SCRIPT,
    'drag',
    ...[from.x, from.y, by.x, by.y].map((value) => String(Math.round(value))),
  ]);
}
