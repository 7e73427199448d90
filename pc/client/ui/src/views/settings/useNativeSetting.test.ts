import { act, renderHook } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { installFakeShell, type FakeShell } from '../../../tests/support/fakeShell';
import { useNativeSetting } from './useNativeSetting';

let shell: FakeShell | undefined;
afterEach(() => {
  shell?.uninstall();
  shell = undefined;
});

const isNumber = (answer: unknown): answer is number => typeof answer === 'number';

it.each([
  ['an answer', (release: (v: unknown) => void) => release(20_000)],
  ['a failure', (_: unknown, refuse: (code: unknown) => void) => refuse('api_error')],
])('drops %s that arrives after the control was left', async (_, settle) => {
  let release!: (value: unknown) => void;
  let refuse!: (code: unknown) => void;
  const pending = new Promise((resolve, reject) => {
    release = resolve;
    refuse = reject;
  });
  shell = installFakeShell({ download_limit: { result: pending } });
  const onRead = vi.fn();
  const { result, unmount } = renderHook(() => useNativeSetting('download_limit', isNumber, { onRead }));
  const shown = result.current;
  unmount();

  await act(async () => {
    settle(release, refuse);
    await pending.catch(() => {});
  });
  expect(onRead).not.toHaveBeenCalled();
  expect(result.current).toBe(shown);
});
