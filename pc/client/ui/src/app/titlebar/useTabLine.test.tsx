import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { startTestStore, type TestStore } from '../../../tests/support/store';
import { StoreProvider } from '../../store/StoreProvider';
import { NavTabs } from './NavTabs';
import { glideStart } from './useTabLine';

describe('glideStart', () => {
  it.each([
    ['a tab to the right, wider', { left: 114, width: 52 }, { left: 100, width: 80 }, { left: 0, width: 60 }, 'translateX(-100px) scaleX(0.6153846153846154)'],
    ['a tab to the left, narrower', { left: 14, width: 32 }, { left: 0, width: 60 }, { left: 100, width: 80 }, 'translateX(100px) scaleX(1.625)'],
    ['the same place', { left: 14, width: 32 }, { left: 0, width: 60 }, { left: 0, width: 60 }, 'translateX(0px) scaleX(1)'],
    ['a line without layout', { left: 0, width: 0 }, { left: 0, width: 0 }, { left: 0, width: 0 }, null],
    ['a tab narrower than the gaps', { left: 14, width: 32 }, { left: 0, width: 60 }, { left: 0, width: 20 }, null],
  ])('%s', (_, line, to, from, expected) => {
    expect(glideStart(line, to, from)).toBe(expected);
  });
});

// The tabs side by side, 100 px apart and 10 px wider each; a line lies 14 px inside its tab.
const tabBox = (tab: Element) => {
  const index = [...tab.parentElement!.children].indexOf(tab);
  return { left: 100 * index, width: 60 + 10 * index };
};
function layOut(this: HTMLElement) {
  const box = this.tagName === 'SPAN' ? tabBox(this.parentElement!) : tabBox(this);
  const drawn = this.tagName === 'SPAN' ? { left: box.left + 14, width: box.width - 28 } : box;
  return { ...drawn, top: 0, bottom: 3, right: drawn.left + drawn.width, height: 3, x: drawn.left, y: 0, toJSON: () => drawn } as DOMRect;
}

let running: TestStore;
let animated: { tab: string; keyframes: Keyframe[]; options: KeyframeAnimationOptions }[];
beforeEach(() => {
  animated = [];
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(layOut);
  vi.spyOn(HTMLElement.prototype, 'animate').mockImplementation(function (this: HTMLElement, keyframes, options) {
    animated.push({ tab: this.parentElement!.textContent!, keyframes: keyframes as Keyframe[], options: options as KeyframeAnimationOptions });
    return {} as Animation;
  });
});
afterEach(() => {
  cleanup();
  running?.stop();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

function mount() {
  running = startTestStore({ answers: null });
  render(
    <StoreProvider store={running.store}>
      <NavTabs />
    </StoreProvider>,
  );
}
const lines = () => [...document.querySelectorAll('nav span')].map((line) => line.parentElement!.textContent);

describe('the marked tab\'s line', () => {
  it('stays still at the start, glides between tabs, fades out on a view without tab and in again', () => {
    mount();
    expect(animated).toEqual([]);
    fireEvent.click(screen.getByRole('button', { name: 'Bibliothèque' }));
    expect(animated).toEqual([
      {
        tab: 'Bibliothèque',
        keyframes: [{ transform: 'translateX(-200px) scaleX(0.6153846153846154)' }, { transform: 'none' }],
        options: { duration: 260, easing: 'cubic-bezier(0.2, 0, 0, 1)' },
      },
    ]);

    act(() => running.value().go({ view: 'settings' }));
    expect(lines()).toEqual(['Bibliothèque']);
    expect(animated[1]).toEqual({
      tab: 'Bibliothèque',
      keyframes: [{ opacity: 1 }, { opacity: 0 }],
      options: { duration: 260, easing: 'cubic-bezier(0.2, 0, 0, 1)', fill: 'forwards' },
    });
    act(() => running.value().go({ view: 'downloads' }));
    expect(animated).toHaveLength(2);

    act(() => running.value().go({ view: 'catalog' }));
    expect(lines()).toEqual(['Catalogue']);
    expect(animated[2]).toMatchObject({ tab: 'Catalogue', keyframes: [{ opacity: 0 }, { opacity: 1 }] });
    expect(screen.getByRole('button', { current: 'page' }).textContent).toBe('Catalogue');
  });

  it('moves at once under reduced motion', () => {
    vi.stubGlobal('matchMedia', (query: string) => ({ matches: query === '(prefers-reduced-motion: reduce)' }));
    mount();
    fireEvent.click(screen.getByRole('button', { name: 'Bibliothèque' }));
    act(() => running.value().go({ view: 'settings' }));
    expect(lines()).toEqual([]);
    act(() => running.value().go({ view: 'home' }));
    expect(lines()).toEqual(['Accueil']);
    expect(animated).toEqual([]);
  });
});
