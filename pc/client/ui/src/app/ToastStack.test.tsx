import { act, cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { startTestStore, type TestStore } from '../../tests/support/store';
import { StoreProvider } from '../store/StoreProvider';
import { ToastStack } from './ToastStack';

let running: TestStore;
afterEach(() => {
  cleanup();
  running?.stop();
});

describe('the toast stack', () => {
  it('shows toasts oldest first with their tone, each leaving 3500 ms after it came', () => {
    running = startTestStore({ answers: null });
    const { container } = render(
      <StoreProvider store={running.store}>
        <ToastStack />
      </StoreProvider>,
    );
    const shown = () => [...container.querySelectorAll('[data-tone]')].map((node) => `${node.getAttribute('data-tone')}:${node.textContent}`);
    act(() => running.value().toast('un'));
    act(() => running.timers.advance(400));
    act(() => running.value().toast('deux', 'success'));
    act(() => running.timers.advance(400));
    act(() => running.value().toast('trois', 'info'));
    expect(shown()).toEqual(['info:un', 'success:deux', 'info:trois']);
    act(() => running.timers.advance(3500 - 800 - 1));
    expect(shown()).toHaveLength(3);
    act(() => running.timers.advance(1));
    expect(shown()).toEqual(['success:deux', 'info:trois']);
    act(() => running.timers.advance(800));
    expect(shown()).toEqual([]);
  });
});
