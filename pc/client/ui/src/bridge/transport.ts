// The one place that knows how the shell's injected script exposes itself to the page.
// Everything else of the page reaches the native side through `./native` and `./window`.

/** What the shell's document-start script puts on the page's window. */
export interface ShellChannel {
  /** Sends one command with its named arguments; resolves with the answer, rejects with the failure. */
  invoke(cmd: string, args: Record<string, unknown>): Promise<unknown>;
  /** Keeps `callback` under a fresh number that the native side can deliver events to. */
  registerCallback(callback: (message: unknown) => void): number;
  /** Forgets a callback registered before; later deliveries to its number are dropped. */
  unregisterCallback(id: number): void;
  /** The label of the window that shows the page ("main"). */
  readonly windowLabel: string;
}

declare global {
  interface Window {
    /** The in-shell marker: read-only and true inside the shell, absent elsewhere. */
    readonly __ZUMI_SHELL__?: boolean;
    readonly __ZUMI_CHANNEL__?: ShellChannel;
  }
}

export function shellMarkerPresent(): boolean {
  return window.__ZUMI_SHELL__ === true;
}

/** The shell's channel; throws outside the shell, where there is none. */
export function shellChannel(): ShellChannel {
  const channel = window.__ZUMI_CHANNEL__;
  if (!channel) throw new Error('Pont natif absent : la page ne tourne pas dans le client.');
  return channel;
}
