import type { FakeShell } from '../support/fakeShell';

declare global {
  interface Window {
    readonly __fakeShell: FakeShell;
  }
}
