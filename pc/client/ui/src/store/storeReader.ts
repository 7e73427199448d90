// What one component reads of the store. Each read gives the store's value of the moment and
// records it as what the component saw of that member, whether the read comes during a draw or
// later (a part shown since, a handler). The component is out of date as soon as the store holds
// another value for any member it saw: the rule needs no second look from the framework.
import type { Store, StoreValue } from './createStore';

export interface StoreReader {
  /** A number that changes whenever a member the component saw differs in the store. */
  version(): number;
  /** The store's value, read member by member through this reader. */
  value(): StoreValue;
}

export function storeReader(store: Store): StoreReader {
  const seen = new Map<PropertyKey, unknown>();
  let version = 0;

  function read(key: PropertyKey): unknown {
    const member: unknown = Reflect.get(store.getSnapshot(), key);
    seen.set(key, member);
    return member;
  }

  /** Marks every member as seen at the store's current value: the next draw reads those. */
  function seeAll(current: StoreValue) {
    for (const key of seen.keys()) seen.set(key, Reflect.get(current, key));
  }

  return {
    version() {
      const current = store.getSnapshot();
      for (const [key, member] of seen) {
        if (Object.is(Reflect.get(current, key), member)) continue;
        version++;
        seeAll(current);
        break;
      }
      return version;
    },
    value() {
      return new Proxy(store.getSnapshot(), {
        get: (_, key) => read(key),
        ownKeys() {
          const keys = Reflect.ownKeys(store.getSnapshot());
          for (const key of keys) read(key);
          return keys;
        },
      });
    },
  };
}
