// A held key presses nothing. The engine sends a held key's keydown again and again (`repeat`
// set), and each repeat of Enter presses the focused control again, whatever it has become: a
// held Enter on "Installer" installed the game, then opened the downloads view the button had
// turned into. One capture listener on the window, added at start-up before any other, stops the
// repeats of Enter everywhere and of Space outside the text fields, where a held Space types.
// Every other key keeps repeating (the arrows go on moving), and a new press (`repeat` unset)
// stays a press: a switch pressed twice switches twice.

/** The input types that take typed text. */
const textTypes = new Set(['text', 'search', 'email', 'password', 'url', 'tel']);

const typesText = (target: EventTarget | null) =>
  target instanceof HTMLElement &&
  (target.isContentEditable || target instanceof HTMLTextAreaElement || (target instanceof HTMLInputElement && textTypes.has(target.type)));

const pressesOnRepeat = (event: KeyboardEvent) => event.key === 'Enter' || (event.key === ' ' && !typesText(event.target));

/** Makes the repeats of a held Enter or Space do nothing in `view`, until the returned function is called. */
export function ignoreHeldKeys(view: Window = window): () => void {
  const onKeyDown = (event: KeyboardEvent) => {
    if (!event.repeat || !pressesOnRepeat(event)) return;
    event.preventDefault();
    event.stopImmediatePropagation();
  };
  view.addEventListener('keydown', onKeyDown, true);
  return () => view.removeEventListener('keydown', onKeyDown, true);
}
