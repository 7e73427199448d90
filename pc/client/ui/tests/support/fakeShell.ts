// Gives unit tests the same fake shell that the browser test injects into the page.
import fakeShellSource from './fake-shell.js?raw';

export type Reply = { result: unknown } | { error: unknown };
/** One reply for every call, successive replies (the last one repeating), or a reply by arguments. */
export type Scripted = Reply | Reply[] | ((args: Record<string, unknown>) => Reply);
export type Answers = Record<string, Scripted>;
export type EmitTarget = { kind: string; label?: string };

export interface FakeShell {
  calls: { cmd: string; args: Record<string, unknown> }[];
  answer(cmd: string, reply: Scripted): void;
  hold(cmd: string): void;
  release(cmd: string, reply?: Reply, keepHolding?: boolean, newest?: boolean): void;
  heldCount(cmd: string): number;
  emit(event: string, payload: unknown, target?: EmitTarget): void;
  subscriptions(): { event: string; target: unknown; handler: number }[];
  callbackCount(): number;
  uninstall(): void;
}

const install = new Function(`${fakeShellSource}\nreturn installFakeShell;`)() as (
  win: Window,
  answers: Answers,
) => FakeShell;

export function installFakeShell(answers: Answers = {}): FakeShell {
  return install(window, answers);
}

/** Lets every answer already due arrive (answers come on zero-delay timers). */
export async function settle(rounds = 5): Promise<void> {
  for (let round = 0; round < rounds; round++) await new Promise((resolve) => setTimeout(resolve, 0));
}

/** The names of the calls made, in order. */
export const commandNames = (shell: FakeShell) => shell.calls.map((call) => call.cmd);
