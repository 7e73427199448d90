// What the engine does to a control disabled while it holds the keyboard's focus: the focus
// falls to the page's body. happy-dom neither does it nor blurs a disabled control, so an element
// made for the purpose takes the focus and leaves, which leaves the focus on the body.
export function dropFocusToBody(): void {
  const passing = document.body.appendChild(document.createElement('button'));
  passing.focus();
  passing.remove();
}
