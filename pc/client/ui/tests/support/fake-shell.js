// A scripted stand-in for what the shell injects into the page at document start: the read-only
// in-shell marker `__ZUMI_SHELL__` and the transport `__ZUMI_TRANSPORT__` (invoke, callbacks,
// the window's label). Loaded as a classic script into a browser page, or evaluated by unit
// tests; it defines one function and touches nothing else.
//
// installFakeShell(win, answers) installs it on `win`. `answers` maps a command name to
// { result: value } or { error: value }; event subscriptions are kept unless `answers` scripts
// them; any other command without an answer is refused with a shell-style text. The returned
// control (also on win.__fakeShell) records every call and can emit events.
function installFakeShell(win, answers) {
  const calls = [];
  const callbacks = new Map();
  const subscriptions = new Map();
  let nextCallback = 1;
  let nextEvent = 1;

  function answer(cmd, args) {
    if (Object.prototype.hasOwnProperty.call(answers, cmd)) return answers[cmd];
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

  const transport = {
    metadata: { currentWindow: { label: 'main' } },
    invoke(cmd, args = {}) {
      calls.push({ cmd, args: JSON.parse(JSON.stringify(args)) });
      const reply = answer(cmd, args);
      return new Promise((resolve, reject) =>
        setTimeout(() => ('error' in reply ? reject(reply.error) : resolve(reply.result)), 0),
      );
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
    /** Delivers an event to every subscription of that name, as the native side would. */
    emit(event, payload) {
      for (const [eventId, sub] of subscriptions) {
        if (sub.event !== event) continue;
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
