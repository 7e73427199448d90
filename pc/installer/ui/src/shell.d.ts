// The part of the shell's page-side library object that the page uses.
interface ShellWindow {
  minimize(): Promise<unknown>;
  close(): Promise<unknown>;
}

interface ShellApi {
  core: { invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown> };
  event: { listen(event: string, handler: (event: { payload: unknown }) => void): Promise<unknown> };
  window: { getCurrentWindow(): ShellWindow };
}

interface Window {
  __ZUMI__: ShellApi;
}
