import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useMaximized } from './useMaximized';

const shell = vi.hoisted(() => ({
  inShell: true,
  questions: [] as { resolve: (answer: boolean) => void; reject: (failure: unknown) => void }[],
  onResize: undefined as (() => void) | undefined,
  unlisten: vi.fn(async () => {}),
}));

vi.mock('../../bridge/native', () => ({ isInShell: () => shell.inShell }));
vi.mock('../../bridge/window', () => ({
  isWindowMaximized: () => new Promise<boolean>((resolve, reject) => shell.questions.push({ resolve, reject })),
  onWindowResized: async (onResize: () => void) => {
    shell.onResize = onResize;
    return shell.unlisten;
  },
}));

function Probe() {
  return <output>{String(useMaximized())}</output>;
}

/** The `index`-th question asked, to answer it. */
const question = (index: number) => {
  const asked = shell.questions[index];
  if (!asked) throw new Error(`question ${index} jamais posée`);
  return asked;
};

const shown = () => screen.getByRole('status').textContent;

afterEach(() => {
  cleanup();
  shell.inShell = true;
  shell.questions = [];
  shell.onResize = undefined;
  shell.unlisten = vi.fn(async () => {});
});

describe('the maximized state', () => {
  it('asks on mount and after each resize; the last answer to arrive decides', async () => {
    render(<Probe />);
    expect(shown()).toBe('false');
    await act(async () => question(0).resolve(true));
    expect(shown()).toBe('true');

    act(() => shell.onResize?.());
    act(() => shell.onResize?.());
    expect(shell.questions).toHaveLength(3);
    // The later question answers first; the earlier one's answer, arriving last, wins.
    await act(async () => question(2).resolve(true));
    await act(async () => question(1).resolve(false));
    expect(shown()).toBe('false');
  });

  it('keeps its last state when a question fails, and unsubscribes on unmount', async () => {
    const { unmount } = render(<Probe />);
    await act(async () => question(0).resolve(true));
    act(() => shell.onResize?.());
    await act(async () => question(1).reject('refused'));
    expect(shown()).toBe('true');
    await act(async () => unmount());
    expect(shell.unlisten).toHaveBeenCalledOnce();
  });

  it('asks nothing outside the shell', () => {
    shell.inShell = false;
    render(<Probe />);
    expect(shell.questions).toHaveLength(0);
    expect(shown()).toBe('false');
  });
});
