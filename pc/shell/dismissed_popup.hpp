#pragma once
// A popup that the compositor dismissed takes no keys. Under Wayland the compositor may refuse
// or end a popup's grab (weston refuses one asked for with the serial of a key already released)
// and GDK then hides the popup's window; a program that holds the toolkit's grab for it (the
// engine's list of a `<select>`) is not told, and its invisible popup would go on taking the
// keys.

typedef struct _GdkEventKey GdkEventKey;

namespace zumi {

// Shuts the popup holding the toolkit's grab if its window is no longer shown though the toolkit
// still shows it, with an Escape like `key`, as the popup's own Escape shuts it. Main thread;
// called before `key` is handed to the toolkit, which then gives it to the window that has it
// without the popup.
void shut_dismissed_popup(const GdkEventKey& key);

}  // namespace zumi
