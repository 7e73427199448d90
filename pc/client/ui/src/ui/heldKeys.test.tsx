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
  Object.defineProperty(document, 'visibilityState', { configurable: true, value: 'visible' });
});

const button = () => document.querySelector('button')!;
const field = () => document.querySelector('input')!;

const keys: Record<string, { key: string; code: string }> = {
  Enter: { key: 'Enter', code: 'Enter' },
  NumpadEnter: { key: 'Enter', code: 'NumpadEnter' },
  Space: { key: ' ', code: 'Space' },
  ArrowDown: { key: 'ArrowDown', code: 'ArrowDown' },
  KeyA: { key: 'a', code: 'KeyA' },
};

/** Sends a key event to `target`; what the page's own listeners saw of it, and whether its default (the press, the typing) still runs. */
function send(type: 'keydown' | 'keyup', target: Element, name: string, repeat = false) {
  let reached = false;
  const listen = () => (reached = true);
  document.addEventListener(type, listen);
  const event = new KeyboardEvent(type, { ...keys[name], repeat, bubbles: true, cancelable: true });
  target.dispatchEvent(event);
  document.removeEventListener(type, listen);
  return { reached, acts: !event.defaultPrevented };
}

type Step = ['down' | 'up', string] | ['blur'] | ['hide'];

function run(steps: Step[], target: Element) {
  for (const step of steps) {
    if (step[0] === 'down') send('keydown', target, step[1]);
    else if (step[0] === 'up') send('keyup', target, step[1]);
    else if (step[0] === 'blur') window.dispatchEvent(new FocusEvent('blur'));
    else {
      Object.defineProperty(document, 'visibilityState', { configurable: true, value: 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    }
  }
}

describe('a keydown after the steps shown', () => {
  it.each<[string, () => Element, Step[], string, boolean, boolean]>([
    // case, target, steps before, key, marked repeat by the engine, reaches the page and acts
    ['a first Enter', button, [], 'Enter', false, true],
    ['Enter held on a button', button, [['down', 'Enter']], 'Enter', true, false],
    ['Enter held in a text field (a second sending)', field, [['down', 'Enter']], 'Enter', true, false],
    ['Enter pressed again after its release', button, [['down', 'Enter'], ['up', 'Enter']], 'Enter', false, true],
    ["Enter whose last release went to another window (the engine marks it a repeat)", button, [], 'Enter', true, true],
    ['Enter down, the window blurred, Enter again', button, [['down', 'Enter'], ['blur']], 'Enter', true, true],
    ['Enter down, the page hidden, Enter again', button, [['down', 'Enter'], ['hide']], 'Enter', true, true],
    ['the keypad Enter while the main Enter is held', button, [['down', 'Enter']], 'NumpadEnter', false, true],
    ['Space held on a button (its release presses)', button, [['down', 'Space']], 'Space', true, true],
    ['Space held in a text field, which types', field, [['down', 'Space']], 'Space', true, true],
    ['Down arrow held, which goes on moving', button, [['down', 'ArrowDown']], 'ArrowDown', true, true],
    ['a letter held in a text field', field, [['down', 'KeyA']], 'KeyA', true, true],
  ])('%s', (_case, target, steps, key, repeat, passes) => {
    run(steps, target());
    expect(send('keydown', target(), key, repeat)).toEqual({ reached: passes, acts: passes });
  });

  it('a held Enter stops at every repeat until its release', () => {
    const pressed = [1, 2, 3, 4].map(() => send('keydown', button(), 'Enter', true).acts);
    send('keyup', button(), 'Enter');
    expect([...pressed, send('keydown', button(), 'Enter').acts]).toEqual([true, false, false, false, true]);
  });
});
