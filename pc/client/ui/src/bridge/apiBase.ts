import { invoke, isInShell } from './native';
import { defaultApiBase } from './sites';

let apiBase: Promise<string> | undefined;

/** The API base URL, asked of the native side once per page life; never rejects. */
export function getApiBase(): Promise<string> {
  apiBase ??= isInShell()
    ? invoke('api_base').catch(() => defaultApiBase)
    : Promise.resolve(defaultApiBase);
  return apiBase;
}
