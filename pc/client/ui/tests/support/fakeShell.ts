// Gives unit tests the same fake shell that the browser test injects into the page.
import fakeShellSource from './fake-shell.js?raw';

export interface FakeShell {
  calls: { cmd: string; args: Record<string, unknown> }[];
  emit(event: string, payload: unknown): void;
  subscriptions(): { event: string; target: unknown; handler: number }[];
  callbackCount(): number;
  uninstall(): void;
}

export type Answers = Record<string, { result: unknown } | { error: unknown }>;

const install = new Function(`${fakeShellSource}\nreturn installFakeShell;`)() as (
  win: Window,
  answers: Answers,
) => FakeShell;

export function installFakeShell(answers: Answers = {}): FakeShell {
  return install(window, answers);
}
