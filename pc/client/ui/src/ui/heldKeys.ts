// A held Enter presses once. While a key is held the engine sends its keydown again and again, and
// each of Enter's would press the focused control again, whatever it has become since the first
// press. The page keeps the keys it saw go down and not yet come up while it had the focus: a
// keydown of such a key is a held key's, and Enter's stops at the window's capture phase, before
// any of the page's own listeners, its default prevented. Every other key keeps repeating: the
// arrows go on moving, Backspace deletes, a held Space types in a field and scrolls elsewhere
// (buttons act on Space's release). A page that loses the focus or is hidden forgets every key
// down, since their releases may go to another window (a game's, the folder chooser): the next
// keydown is a fresh press and acts, and so does the first of a key still held when the focus
// comes back.

/** Makes the keydowns of a held Enter after its first do nothing in `view`, until the returned function is called. */
export function ignoreHeldKeys(view: Window = window): () => void {
  const down = new Set<string>();
  const keyOf = (event: KeyboardEvent) => event.code || event.key;
  const forget = () => down.clear();

  const onKeyDown = (event: KeyboardEvent) => {
    const key = keyOf(event);
    const held = down.has(key);
    down.add(key);
    if (!held || event.key !== 'Enter') return;
    event.preventDefault();
    event.stopImmediatePropagation();
  };
  const onKeyUp = (event: KeyboardEvent) => down.delete(keyOf(event));
  const onVisibility = () => {
    if (view.document.visibilityState === 'hidden') forget();
  };

  view.addEventListener('keydown', onKeyDown, true);
  view.addEventListener('keyup', onKeyUp, true);
  view.addEventListener('blur', forget);
  view.document.addEventListener('visibilitychange', onVisibility);
  return () => {
    view.removeEventListener('keydown', onKeyDown, true);
    view.removeEventListener('keyup', onKeyUp, true);
    view.removeEventListener('blur', forget);
    view.document.removeEventListener('visibilitychange', onVisibility);
  };
}
