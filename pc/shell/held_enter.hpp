#pragma once
// A held Enter presses once. While a key is held, its press comes again and again, and each of
// Enter's would press whatever has the focus by then: the control again, the next item of a list
// that the first press opened, or the list again once a repeat has closed it and the focus has
// come back. Enter's repeats are dropped before any widget or page sees them; a new press, after
// a release wherever it went, acts. Every other key goes on repeating.

typedef struct _GtkWindow GtkWindow;

namespace zumi {

// Drops a held Enter's repeats in `window`, and on an X display in every window of the program
// (the lists and the folder chooser it opens). Main thread, once GTK has opened its display.
//
// On X the server marks each press it repeats, whichever window it goes to: a key held while the
// focus leaves and comes back is still held, and a press after a release that went elsewhere is
// new. Elsewhere (Wayland) the toolkit repeats the key last pressed in a window, and only while
// that window keeps the keyboard: a press of Enter before its release, the window focused all
// along, is a repeat.
void press_held_enter_once(GtkWindow* window);

}  // namespace zumi
