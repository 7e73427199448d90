// The shell's page-side transport, injected at document start into the top frame of the app
// page. It defines the read-only in-shell marker `window.__ZUMI_SHELL__`, the low-level channel
// `window.__ZUMI_TRANSPORT__` (invoke, callbacks, listen, the window's label) and the
// drag-region handler. Placeholders between percent signs are filled in by the shell.
(() => {
  "use strict";
  if (window.top !== window || location.protocol !== "zumi:" || location.host !== "localhost") {
    return;
  }
  const token = "%TOKEN%";
  const label = %LABEL%;
  const globalApi = %GLOBAL_API%;

  const channel = window.webkit.messageHandlers.zumi;
  const post = channel.postMessage.bind(channel);
  const { stringify, parse } = JSON;
  const define = (target, name, value) =>
    Object.defineProperty(target, name, { value, writable: false, configurable: false });

  // Calls a command; the promise settles with its answer or its rejection value.
  function invoke(cmd, args = {}) {
    return post(stringify({ token, cmd, args })).then((text) => {
      const answer = parse(text);
      if ("err" in answer) throw answer.err;
      return answer.ok;
    });
  }

  const callbacks = new Map();
  let nextCallback = 1;
  function transformCallback(fn) {
    const id = nextCallback++;
    callbacks.set(id, fn);
    return id;
  }
  function unregisterCallback(id) {
    callbacks.delete(id);
  }

  // The shell hands each event to the handlers it reaches: [[handler, subscription], ...].
  define(window, "__zumiDeliver", (event, payload, targets) => {
    for (const [handler, id] of targets) {
      const fn = callbacks.get(handler);
      if (!fn) continue;
      try {
        fn({ event, id, payload });
      } catch (error) {
        setTimeout(() => {
          throw error;
        });
      }
    }
  });

  // Subscribes `handler` to `event`; `target` is a label text or a {kind, label} record
  // (kind "Any" when omitted). Resolves to the function that ends the subscription.
  async function listen(event, handler, target) {
    const resolved =
      typeof target === "string" ? { kind: "AnyLabel", label: target } : target ?? { kind: "Any" };
    const id = transformCallback(handler);
    let eventId;
    try {
      eventId = await invoke("plugin:event|listen", { event, target: resolved, handler: id });
    } catch (error) {
      unregisterCallback(id);
      throw error;
    }
    return () => {
      unregisterCallback(id);
      return invoke("plugin:event|unlisten", { event, eventId });
    };
  }

  define(window, "__ZUMI_SHELL__", true);
  define(
    window,
    "__ZUMI_TRANSPORT__",
    Object.freeze({
      invoke,
      transformCallback,
      unregisterCallback,
      listen,
      metadata: Object.freeze({ currentWindow: Object.freeze({ label }) }),
    }),
  );

  if (globalApi) {
    const windowCall = (command) => () => invoke(`plugin:window|${command}`, { label });
    const currentWindow = Object.freeze({
      label,
      minimize: windowCall("minimize"),
      toggleMaximize: windowCall("toggle_maximize"),
      isMaximized: windowCall("is_maximized"),
      close: windowCall("close"),
      startDragging: windowCall("start_dragging"),
      listen: (event, handler) => listen(event, handler, { kind: "Window", label }),
      onResized: (handler) =>
        listen("zumi://resize", (e) => handler(e), { kind: "Window", label }),
    });
    define(
      window,
      "__ZUMI__",
      Object.freeze({
        core: Object.freeze({ invoke, transformCallback }),
        event: Object.freeze({ listen }),
        window: Object.freeze({ getCurrentWindow: () => currentWindow }),
      }),
    );
  }

  // Drag regions: a primary press directly on an element carrying the attribute moves the
  // window; a double press toggles maximise. Clickable elements never start a drag.
  const clickable = [
    "a", "button", "input", "select", "textarea", "label", "summary", "option", "iframe",
    "[tabindex]", "[contenteditable]:not([contenteditable='false'])",
    ...["button", "link", "checkbox", "radio", "switch", "tab", "menuitem", "menuitemcheckbox",
      "menuitemradio", "option", "slider", "spinbutton", "textbox", "combobox", "searchbox",
      "treeitem", "gridcell"].map((role) => `[role='${role}']`),
  ].join(",");
  window.addEventListener(
    "mousedown",
    (event) => {
      const element = event.target;
      if (event.button !== 0 || !(element instanceof Element)) return;
      if (!element.hasAttribute("data-zumi-drag-region")) return;
      if (element.matches(clickable) || element.isContentEditable) return;
      event.preventDefault();
      const command = event.detail === 2 ? "internal_toggle_maximize" : "start_dragging";
      invoke(`plugin:window|${command}`, { label }).catch(() => {});
    },
    true,
  );
})();
