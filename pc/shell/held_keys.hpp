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

#include <cstdint>
#include <map>

typedef struct _GtkWindow GtkWindow;

namespace zumi {

// A key's press or release, as the rules see it: `window` names the top-level window the
// toolkit gives it to (compared, never followed).
struct KeyEvent {
    enum Kind { press, release } kind;
    unsigned keyval;
    std::uint16_t keycode;
    const void* window;
};

// The keys down, each with the window it went down in; tells which presses act.
class HeldKeys {
  public:
    // Where the display marks each press it repeats (`display_marks_repeats`), a press is a
    // repeat when marked. Elsewhere the toolkit repeats the key itself, only while the window
    // keeps the keyboard: a press of a key down and not released since is a repeat.
    explicit HeldKeys(bool display_marks_repeats) : display_marks_repeats_(display_marks_repeats) {}

    // Whether `event` acts; `marked_repeat` is the display's mark on a press.
    bool acts(const KeyEvent& event, bool marked_repeat = false);
    // `window` lost the keyboard: the keys that went down in it are forgotten.
    void keyboard_left(const void* window);

  private:
    bool display_marks_repeats_;
    std::map<std::uint16_t, const void*> down_;
};

// Applies the rules to every window of the program on the display of `window`: the page, a
// `<select>`'s list, the folder chooser. Only presses from the display (the toolkit's repeats among
// them) are judged; a press the engine hands back or an input method sends again is the same press,
// and passes. Main thread, once GTK has opened the display; a second call does nothing.
void tame_held_keys(GtkWindow* window);

}  // namespace zumi
