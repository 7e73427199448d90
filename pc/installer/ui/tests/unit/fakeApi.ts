// A stand-in for the shell's page-side library object, as the installer's page sees it: the
// command bridge, the event module and the current window. "info" answers with the given
// record (or its rejection); "install" and "uninstall" stay pending until the test settles
// them; "launch" is refused as when the client is missing; window commands are answered at once. Every call is recorded in order.
export interface InstallerInfo {
  mode: 'install' | 'uninstall';
  dir: string;
  version: string;
  installed: boolean;
}

interface Pending {
  resolve: (value: unknown) => void;
  reject: (reason: unknown) => void;
}

export interface FakeApi {
  calls: { cmd: string; args: Record<string, unknown> }[];
  /** Settles the oldest unanswered "install" or "uninstall" call. */
  answer(outcome: { ok: true } | { rejection: unknown }): void;
  /** Delivers a "progress" event as the engine would. */
  progress(step: string, pct: number): void;
  commands(): string[];
}

export const launchRejection = 'Le fichier spécifié est introuvable. (os error 2)';

export function installFakeApi(win: Window, info: InstallerInfo | { rejection: unknown }): FakeApi {
  const calls: FakeApi['calls'] = [];
  const pending: Pending[] = [];
  const handlers: ((event: { payload: unknown }) => void)[] = [];

  function invoke(cmd: string, args: Record<string, unknown> = {}): Promise<unknown> {
    calls.push({ cmd, args });
    if (cmd === 'info') {
      return 'rejection' in info ? Promise.reject(info.rejection) : Promise.resolve({ ...info });
    }
    if (cmd === 'install' || cmd === 'uninstall') {
      return new Promise((resolve, reject) => pending.push({ resolve, reject }));
    }
    if (cmd === 'launch') return Promise.reject(launchRejection);
    return Promise.resolve(null);
  }

  const currentWindow = {
    minimize: () => invoke('plugin:window|minimize', { label: 'main' }),
    close: () => invoke('plugin:window|close', { label: 'main' }),
  };
  win.__ZUMI__ = {
    core: { invoke },
    event: {
      listen: (event, handler) => {
        if (event === 'progress') handlers.push(handler);
        return Promise.resolve(() => {});
      },
    },
    window: { getCurrentWindow: () => currentWindow },
  };

  return {
    calls,
    answer(outcome) {
      const call = pending.shift();
      if (!call) throw new Error('no install or uninstall call is waiting');
      if ('ok' in outcome) call.resolve(null);
      else call.reject(outcome.rejection);
    },
    progress(step, pct) {
      for (const handler of handlers) handler({ payload: { step, pct } });
    },
    commands: () => calls.map((call) => call.cmd),
  };
}
