// What the X display shows beyond the page: its popups (harness/popups.py) and the text of its
// primary selection (harness/selection.py), read as another program on the display would.
import { execFile } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const HERE = path.dirname(fileURLToPath(import.meta.url));

const run = async (script) => (await promisify(execFile)('/usr/bin/python3', [path.join(HERE, script)])).stdout;

// The ids of the popups shown (lists, menus, completion lists, tooltips): the mapped top-level
// windows that no window manager manages.
export const shownPopups = async () => (await run('popups.py')).split('\n').filter(Boolean).map(Number);
// The text of the primary selection, '' when no window holds it.
export const primarySelection = () => run('selection.py');
