#pragma once
// A popup that the compositor dismissed takes no input. Under Wayland the compositor may refuse
// or end a popup's grab (weston refuses one asked for with the serial of a key already released)
// and GDK then hides the popup's window; a program that holds the toolkit's grab for it (the
// engine's list of a `<select>`) is not told, and its invisible popup would go on taking the
// keys, the wheel and the first click.

typedef struct _GdkEventKey GdkEventKey;

namespace zumi {

// From now on, a popup window holding the toolkit's grab is shut as soon as GDK hides its window
// under the toolkit, with an Escape, as the popup's own Escape shuts it. Main thread, once GTK is
// initialised; a second call does nothing.
void shut_popups_when_dismissed();

// Shuts such a popup if there is one still, before `key` is handed to the toolkit, which then
// gives it to the window that has it without the popup. Main thread.
void shut_dismissed_popup(const GdkEventKey& key);

}  // namespace zumi
