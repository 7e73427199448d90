// The opener module: built as a separate module and loaded on first use.
import { invoke } from './native';

/** Hands `url` to the shell, which opens it with `withProgram` or the system's default handler. */
export async function openUrl(url: string, withProgram?: string): Promise<void> {
  await invoke('plugin:opener|open_url', { url, with: withProgram });
}
