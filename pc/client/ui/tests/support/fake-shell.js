// A scripted stand-in for what the shell injects into the page at document start: the read-only
// in-shell marker `__ZUMI_SHELL__` and the transport `__ZUMI_TRANSPORT__` (invoke, callbacks,
// the window's label). Loaded as a classic script into a browser page, or evaluated by unit
// tests; it defines one function and touches nothing else.
//
// installFakeShell(win, answers) installs it on `win`. `answers` maps a command name to a reply,
// { result: value } or { error: value }, to a list of replies given one per call in turn (the
// last one repeats), or to a function that gives the reply for the call's arguments. Event subscriptions are kept unless `answers` scripts them; any other
// command without an answer is refused with a shell-style text. The returned control (also on
// win.__fakeShell) records every call, can change answers, hold a command's answers until the
// test releases them, and emit events.
function installFakeShell(win, answers) {
  const calls = [];
  const callbacks = new Map();
  const subscriptions = new Map();
  const script = new Map(Object.entries(answers));
  const served = new Map();
  const holding = new Set();
  const held = [];
  let nextCallback = 1;
  let nextEvent = 1;

  function scripted(cmd, args) {
    const reply = script.get(cmd);
    if (typeof reply === 'function') return reply(args);
    if (!Array.isArray(reply)) return reply;
    const index = served.get(cmd) || 0;
    served.set(cmd, index + 1);
    return reply[Math.min(index, reply.length - 1)];
  }

  function answer(cmd, args) {
    if (script.has(cmd)) return scripted(cmd, args);
    if (cmd === 'plugin:event|listen') {
      const eventId = nextEvent++;
      subscriptions.set(eventId, { event: args.event, target: args.target, handler: args.handler });
      return { result: eventId };
    }
    if (cmd === 'plugin:event|unlisten') {
      subscriptions.delete(args.eventId);
      return { result: null };
    }
    return { error: 'commande ' + cmd + ' introuvable' };
  }

  function settle(reply, resolve, reject) {
    setTimeout(() => ('error' in reply ? reject(reply.error) : resolve(reply.result)), 0);
  }

  // Whether a subscription's target takes an event sent to `target` (undefined: to everyone).
  function reaches(subTarget, target) {
    if (!target || !subTarget || subTarget.kind === 'Any') return true;
    if (target.kind === 'Any') return true;
    return subTarget.label !== undefined && subTarget.label === target.label;
  }

  const transport = {
    metadata: { currentWindow: { label: 'main' } },
    invoke(cmd, args = {}) {
      calls.push({ cmd, args: JSON.parse(JSON.stringify(args)) });
      return new Promise((resolve, reject) => {
        if (holding.has(cmd)) held.push({ cmd, args, resolve, reject });
        else settle(answer(cmd, args), resolve, reject);
      });
    },
    transformCallback(callback) {
      const id = nextCallback++;
      callbacks.set(id, callback);
      return id;
    },
    unregisterCallback(id) {
      callbacks.delete(id);
    },
  };

  const control = {
    calls,
    /** Replaces the reply (or list of replies) of one command from now on. */
    answer(cmd, reply) {
      script.set(cmd, reply);
      served.delete(cmd);
    },
    /** Holds every later call of `cmd` until `release`. */
    hold(cmd) {
      holding.add(cmd);
    },
    /**
     * Answers the oldest held call of `cmd` (the newest with `newest` set), with `reply` or else
     * the scripted one; the calls made after this are no longer held once none is waiting and
     * `keepHolding` is not set.
     */
    release(cmd, reply, keepHolding, newest) {
      const index = newest ? held.findLastIndex((call) => call.cmd === cmd) : held.findIndex((call) => call.cmd === cmd);
      if (index < 0) throw new Error('aucun appel retenu pour ' + cmd);
      const [call] = held.splice(index, 1);
      if (!keepHolding && !held.some((other) => other.cmd === cmd)) holding.delete(cmd);
      settle(reply || answer(cmd, call.args), call.resolve, call.reject);
    },
    /** How many calls of `cmd` wait for a release. */
    heldCount: (cmd) => held.filter((call) => call.cmd === cmd).length,
    /**
     * Delivers an event as the native side would: to every subscription of that name, or, with
     * a target ({kind, label}), to those listening to any sender or to that label.
     */
    emit(event, payload, target) {
      for (const [eventId, sub] of subscriptions) {
        if (sub.event !== event || !reaches(sub.target, target)) continue;
        const callback = callbacks.get(sub.handler);
        if (callback) callback({ event, id: eventId, payload });
      }
    },
    subscriptions: () => [...subscriptions.values()],
    callbackCount: () => callbacks.size,
    uninstall() {
      delete win.__ZUMI_SHELL__;
      delete win.__ZUMI_TRANSPORT__;
      delete win.__fakeShell;
    },
  };

  const readOnly = (value) => ({ value, writable: false, enumerable: false, configurable: true });
  Object.defineProperty(win, '__ZUMI_SHELL__', readOnly(true));
  Object.defineProperty(win, '__ZUMI_TRANSPORT__', readOnly(transport));
  Object.defineProperty(win, '__fakeShell', readOnly(control));
  return control;
}
