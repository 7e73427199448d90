#pragma once
// A held key's press comes again and again: its repeats. Two rules keep them from acting where
// the user did not press:
// - Enter's repeats never act. Each would press whatever has the focus by then: the control
//   again, the next item of a list the first press opened, or, once a repeat has shut that list
//   (or the folder chooser, or a game) and the focus has come back, the control that opens it.
// - Any other key's repeats act only in the window where the key went down, and only while that
//   window keeps the keyboard. A held Space that opened a list chooses nothing in it; a held
//   letter types on in its field, a held Space scrolls on in its page.
// A fresh press, after a release wherever it went, always acts.

#include <bitset>
#include <cstdint>
#include <map>

typedef struct _GtkWindow GtkWindow;

namespace zumi {

// A key's press or release, as the rules see it: `window` names the top-level window whose
// widgets get it (compared, never followed; never null).
struct KeyEvent {
    enum Kind { press, release } kind;
    unsigned keyval;
    std::uint16_t keycode;
    const void* window;
};

// Who repeats a held key, and so what tells a repeat from a fresh press.
enum class Repeater {
    // The X server, into whichever window has the keyboard, marking each repeat (the input
    // extension's key events): a press is a repeat when marked.
    server_marking,
    // The X server the same way, unmarked and with no release between repeats (the core key
    // events): a press of a key down and not released since is a repeat, wherever it went down.
    server,
    // The toolkit (Wayland), only while the window keeps the keyboard: a press of a key down, not
    // released since and held while the keyboard stayed, is a repeat.
    toolkit,
};

// The keys down, each with the window it went down in; tells which presses act.
class HeldKeys {
  public:
    explicit HeldKeys(Repeater repeater) : repeater_(repeater) {}

    // Whether `event` acts; `marked_repeat` is the display's mark on a press.
    bool acts(const KeyEvent& event, bool marked_repeat = false);
    // `window` lost the keyboard. The server goes on repeating a held key into the window that
    // has it: the keys that went down in `window` stay down, and their repeats act nowhere. The
    // toolkit stops repeating on any loss: every key is forgotten.
    void keyboard_left(const void* window);
    // A window of the program got the keyboard while the server repeats keys unmarked; `down`:
    // the keys (by key code) the server reports down then. A key held but not down was released
    // in another program's window; a key down but not held went down there: its repeats act
    // nowhere.
    void keyboard_came(const std::bitset<256>& down);

  private:
    Repeater repeater_;
    // Each key down, with the window it went down in; none once that window lost the keyboard.
    std::map<std::uint16_t, const void*> down_;
};

// Applies the rules to every window of the program on the display of `window`: the page, a
// `<select>`'s list, the folder chooser. Only presses from the display (the toolkit's repeats among
// them) are judged; a press the engine hands back or an input method sends again is the same press,
// and passes. Main thread, once GTK has opened the display; a second call does nothing.
void tame_held_keys(GtkWindow* window);

}  // namespace zumi
