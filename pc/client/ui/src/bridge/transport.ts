// The one place that knows how the shell's injected script exposes itself to the page.
// Everything else of the page reaches the native side through `./native` and `./window`.

/** What the shell's document-start script defines on the page's window. */
interface ShellTransport {
  invoke(cmd: string, args: Record<string, unknown>): Promise<unknown>;
  transformCallback(callback: (message: unknown) => void): number;
  unregisterCallback(id: number): void;
  readonly metadata: { readonly currentWindow: { readonly label: string } };
}

declare global {
  interface Window {
    /** The in-shell marker: read-only and true inside the shell, absent elsewhere. */
    readonly __ZUMI_SHELL__?: boolean;
    readonly __ZUMI_TRANSPORT__?: ShellTransport;
  }
}

/** The channel as the page uses it. */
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

export function shellMarkerPresent(): boolean {
  return window.__ZUMI_SHELL__ === true;
}

/** The shell's channel; throws outside the shell, where there is none. */
export function shellChannel(): ShellChannel {
  const transport = window.__ZUMI_TRANSPORT__;
  if (!transport) throw new Error('Pont natif absent : la page ne tourne pas dans le client.');
  return {
    invoke: (cmd, args) => transport.invoke(cmd, args),
    registerCallback: (callback) => transport.transformCallback(callback),
    unregisterCallback: (id) => transport.unregisterCallback(id),
    windowLabel: transport.metadata.currentWindow.label,
  };
}
