import { act, renderHook } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { installFakeShell, settle, type FakeShell, type Reply } from '../../../tests/support/fakeShell';
import { isLimit } from './limitArithmetic';
import { useNativeSetting } from './useNativeSetting';

let shell: FakeShell | undefined;
afterEach(() => {
  shell?.uninstall();
  shell = undefined;
});

it.each<[string, Reply]>([
  ['an answer', { result: 20_000 }],
  ['a failure', { error: 'api_error' }],
])('drops %s that arrives after the control was left', async (_, reply) => {
  shell = installFakeShell();
  shell.hold('download_limit');
  const onRead = vi.fn();
  const { result, unmount } = renderHook(() => useNativeSetting('download_limit', isLimit, { onRead }));
  const shown = result.current;
  unmount();

  shell.release('download_limit', reply);
  await act(() => settle());
  expect(onRead).not.toHaveBeenCalled();
  expect(result.current).toBe(shown);
});
