// The page's way to the native side: commands, event subscriptions and the in-shell test.
import type { AnswerOf, ArgsParam, Command, EventTarget, Events } from './commands';
import { shellChannel, shellMarkerPresent } from './transport';

export type { EventTarget } from './commands';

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

/**
 * Calls a command. Rejects with the bare failure value; outside the shell with an exception
 * object (never synchronously).
 */
export async function invoke<C extends Command>(cmd: C, ...[args]: ArgsParam<C>): Promise<AnswerOf<C>> {
  return (await shellChannel().invoke(cmd, args ?? {})) as AnswerOf<C>;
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
export async function listen<E extends keyof Events>(
  event: E,
  handler: (record: EventRecord<Events[E]>) => void,
  target?: string | EventTarget,
): Promise<Unlisten> {
  const channel = shellChannel();
  const handlerId = channel.registerCallback((message) => handler(message as EventRecord<Events[E]>));
  let eventId: number;
  try {
    eventId = await invoke('plugin:event|listen', { event, target: toTarget(target), handler: handlerId });
  } catch (failure) {
    channel.unregisterCallback(handlerId);
    throw failure;
  }
  return async () => {
    channel.unregisterCallback(handlerId);
    await invoke('plugin:event|unlisten', { event, eventId });
  };
}

/**
 * Subscribes for as long as the caller wants and returns the function that ends it, at once:
 * an end asked for while the subscription is still pending takes effect when it is confirmed.
 * A failed subscription is neither retried nor reported.
 */
export function subscribe<E extends keyof Events>(
  event: E,
  handler: (payload: Events[E]) => void,
  target?: string | EventTarget,
): () => void {
  const pending = listen(event, (record) => handler(record.payload), target);
  return () => {
    pending.then((unlisten) => unlisten()).catch(() => {});
  };
}
