// The page's way to the native side: commands, event subscriptions and the in-shell test.
import { shellChannel, shellMarkerPresent } from './transport';

export type Args = Record<string, unknown>;

/** Whom an event subscription listens to. */
export type EventTarget =
  | { kind: 'Any' }
  | { kind: 'AnyLabel'; label: string }
  | { kind: 'App' }
  | { kind: 'Window'; label: string }
  | { kind: 'Webview'; label: string }
  | { kind: 'WebviewWindow'; label: string };

/** What an event handler receives; the page reads `payload` only. */
export interface EventRecord<T> {
  event: string;
  id: number;
  payload: T;
}

export type Unlisten = () => Promise<void>;

export function isInShell(): boolean {
  return shellMarkerPresent();
}

/** Calls a command; outside the shell the promise rejects with an exception object. */
export async function invoke<T = unknown>(cmd: string, args: Args = {}): Promise<T> {
  return (await shellChannel().invoke(cmd, args)) as T;
}

function toTarget(target: string | EventTarget | undefined): EventTarget {
  if (target === undefined) return { kind: 'Any' };
  if (typeof target === 'string') return { kind: 'AnyLabel', label: target };
  return target;
}

/**
 * Subscribes `handler` to `event`. Resolves, once the shell has confirmed the subscription,
 * with the function that ends it; rejects as `invoke` does.
 */
export async function listen<T>(
  event: string,
  handler: (record: EventRecord<T>) => void,
  target?: string | EventTarget,
): Promise<Unlisten> {
  const channel = shellChannel();
  const handlerId = channel.registerCallback((message) => handler(message as EventRecord<T>));
  let eventId: number;
  try {
    eventId = await invoke<number>('plugin:event|listen', {
      event,
      target: toTarget(target),
      handler: handlerId,
    });
  } catch (failure) {
    channel.unregisterCallback(handlerId);
    throw failure;
  }
  return async () => {
    channel.unregisterCallback(handlerId);
    await invoke('plugin:event|unlisten', { event, eventId });
  };
}
