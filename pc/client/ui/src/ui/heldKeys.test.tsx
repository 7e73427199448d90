import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { ignoreHeldKeys } from './heldKeys';

let stop: () => void;
beforeEach(() => {
  document.body.innerHTML = '<button type="button">Installer</button><input type="search" aria-label="Rechercher">';
  stop = ignoreHeldKeys();
});
afterEach(() => {
  stop();
  document.body.innerHTML = '';
});

/** Sends a keydown to `target`; what the page's own listeners saw of it, and whether its default (the press, the typing) still runs. */
function keyDown(target: Element, key: string, repeat: boolean) {
  let reached = false;
  const listen = () => (reached = true);
  document.addEventListener('keydown', listen);
  const event = new KeyboardEvent('keydown', { key, repeat, bubbles: true, cancelable: true });
  target.dispatchEvent(event);
  document.removeEventListener('keydown', listen);
  return { reached, acts: !event.defaultPrevented };
}

const button = () => document.querySelector('button')!;
const field = () => document.querySelector('input')!;

describe('a held key', () => {
  it.each([
    ['repeated Enter on a button', button, 'Enter', true, false],
    ['repeated Enter in a text field (a second sending)', field, 'Enter', true, false],
    ['repeated Space on a button', button, ' ', true, false],
    ['repeated Space in a text field, which types', field, ' ', true, true],
    ['repeated Down arrow, which goes on moving', button, 'ArrowDown', true, true],
    ['repeated letter in a text field', field, 'a', true, true],
    ['a new press of Enter', button, 'Enter', false, true],
    ['a new press of Space', button, ' ', false, true],
  ])('%s', (_case, target, key, repeat, passes) => {
    expect(keyDown(target(), key, repeat)).toEqual({ reached: passes, acts: passes });
  });
});
