// One native setting as a control holds it: the value read each time the control is shown,
// the busy flag of a command under way and the failure to show. Outside the shell nothing is
// read, so the value stays unknown and the control stays disabled.
import { useEffect, useState } from 'react';
import type { AnswerOf } from '../../bridge/commands';
import { invoke, isInShell } from '../../bridge/native';

/** A failure to show: the failure value of the command, whatever it is. */
export interface Failure {
  code: unknown;
}

export interface NativeSetting<T> {
  /** The value, unknown until read. */
  value: T | undefined;
  busy: boolean;
  failure: Failure | undefined;
  fail: (code: unknown) => void;
  clearFailure: () => void;
  /**
   * Sends one command: busy meanwhile, the failure cleared first and set from a rejection.
   * `applied` takes the answer; on a failure the value stays as it was.
   */
  send: <A>(command: () => Promise<A>, applied: (answer: A) => void) => Promise<void>;
  setValue: (value: T) => void;
}

/** The commands that read a native setting. */
type ReadCommand = 'installation_folder' | 'download_limit' | 'close_to_tray';

/**
 * Reads `command` when the control is shown. An answer that `accepts` refuses counts as a
 * failure; a failure is kept as `readFailure` when given, else as its own code. Answers that
 * arrive after the control was left are dropped.
 */
export function useNativeSetting<C extends ReadCommand>(
  command: C,
  accepts: (answer: unknown) => answer is AnswerOf<C>,
  options: { readFailure?: string; onRead?: (value: AnswerOf<C>) => void } = {},
): NativeSetting<AnswerOf<C>> {
  const [value, setValue] = useState<AnswerOf<C>>();
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<Failure>();
  const { readFailure, onRead } = options;
  useEffect(() => {
    if (!isInShell()) return;
    let shown = true;
    const failed = (code: unknown) => setFailure({ code: readFailure ?? code });
    invoke<ReadCommand>(command).then(
      (answer) => {
        if (!shown) return;
        if (!accepts(answer)) return failed(answer);
        setValue(answer);
        onRead?.(answer);
      },
      (code: unknown) => {
        if (shown) failed(code);
      },
    );
    return () => {
      shown = false;
    };
    // Read once per display: the command and its handlers are fixed for the control's life.
  }, []);

  async function send<A>(command: () => Promise<A>, applied: (answer: A) => void) {
    setBusy(true);
    setFailure(undefined);
    try {
      applied(await command());
    } catch (code) {
      setFailure({ code });
    } finally {
      setBusy(false);
    }
  }

  return {
    value,
    busy,
    failure,
    fail: (code) => setFailure({ code }),
    clearFailure: () => setFailure(undefined),
    send,
    setValue,
  };
}
