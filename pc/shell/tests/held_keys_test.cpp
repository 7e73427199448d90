// Which presses of held keys act, whoever repeats them: the X server marking its repeats (the input
// extension's events), the X server unmarked (the core events), the toolkit (Wayland). The rules on
// the real display are tested end to end with real keys (tests/e2e/tests/held-keys.test.js,
// key-presses.test.js).

#include "shell/held_keys.hpp"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <bitset>
#include <string>
#include <vector>

namespace zumi {
namespace {

// Hardware key codes. Return and the keypad's Enter differ in code, which the keypad case relies
// on to show that the two are tracked apart.
constexpr std::uint16_t return_code = 36, keypad_enter_code = 104, a_code = 38, space_code = 65;
// Stand-ins for windows, told apart by their addresses.
const int main_window = 1, list = 2, other_program = 3;

// A step of a case. window defaults to the main window; down is filled only for came steps.
struct Step {
    // `repeat`: a press the display marked; `came`: a window got the keyboard, `down` held.
    enum Kind { press, repeat, release, left, came } kind;
    unsigned keyval = 0;
    std::uint16_t code = 0;
    const void* window = &main_window;
    std::bitset<256> down = {};
};

// A plain press; the display did not mark it as a repeat.
Step press(unsigned keyval, std::uint16_t code, const void* window = &main_window) {
    return {Step::press, keyval, code, window};
}
Step marked(unsigned keyval, std::uint16_t code, const void* window = &main_window) {
    return {Step::repeat, keyval, code, window};
}
Step release(unsigned keyval, std::uint16_t code, const void* window = &main_window) {
    return {Step::release, keyval, code, window};
}
// The keyboard left the given window; such a step yields no entry in the results.
Step keyboard_left(const void* window = &main_window) {
    return {Step::left, 0, 0, window};
}
// The keyboard came back to a window of the program, with the keys of `codes` down.
Step keyboard_came(std::initializer_list<std::uint16_t> codes = {}) {
    // Each code sets its bit in the 256-bit set; std::bitset::set throws for codes of 256 or more.
    Step step{Step::came};
    for (const std::uint16_t code : codes) step.down.set(code);
    return step;
}

// Whether each press of `steps` acts.
std::vector<bool> presses_acting(Repeater repeater, const std::vector<Step>& steps) {
    // A fresh HeldKeys for each case, so no held key carries over between cases.
    HeldKeys keys(repeater);
    std::vector<bool> acting;
    for (const Step& step : steps) {
        // Keyboard moves only update the state and produce no result. The returned vector
        // therefore has one entry per press or marked repeat, in step order.
        if (step.kind == Step::left) {
            keys.keyboard_left(step.window);
            continue;
        }
        if (step.kind == Step::came) {
            keys.keyboard_came(step.down);
            continue;
        }
        const bool is_release = step.kind == Step::release;
        // The second argument is true only for marked steps, meaning the display itself flagged
        // the press as a repeat.
        const bool acts = keys.acts(
            {is_release ? KeyEvent::release : KeyEvent::press, step.keyval, step.code, step.window},
            step.kind == Step::repeat);
        if (is_release) {
            EXPECT_TRUE(acts) << "a release always acts";
        } else {
            acting.push_back(acts);
        }
    }
    return acting;
}

struct Case {
    std::string name;
    std::vector<Step> steps;
    std::vector<bool> acting;
};

// Shared steps, all aimed at the main window.
const Step enter = press(XK_Return, return_code);
const Step enter_up = release(XK_Return, return_code);
const Step space = press(XK_space, space_code);

// With the toolkit repeating keys, an Enter or Space press before its release is a repeat,
// wherever it lands. A release of the key in any window ends the hold, but only the main window
// losing the keyboard does. ISO_Enter counts as Enter, the keypad's Enter is tracked apart, and
// letter repeats act.
TEST(HeldKeys, WhereTheToolkitRepeatsKeysAPressBeforeItsReleaseIsARepeatWhileTheKeyboardStays) {
    const Case cases[] = {
        {"Enter held: its first press only", {enter, enter, enter}, {true, false, false}},
        {"Enter pressed again after its release", {enter, enter_up, enter}, {true, true}},
        {"Enter pressed again after a release in another window",
         {enter, release(XK_Return, return_code, &list), enter},
         {true, true}},
        {"Enter held while the window lost the keyboard",
         {enter, keyboard_left(), enter, enter},
         {true, true, false}},
        {"Enter held while another window lost the keyboard: the toolkit repeats no key after",
         {enter, keyboard_left(&list), enter},
         {true, true}},
        {"the keypad's Enter while the main one is held",
         {enter, press(XK_KP_Enter, keypad_enter_code), press(XK_KP_Enter, keypad_enter_code)},
         {true, true, false}},
        {"Enter read with the event's own level: ISO_Enter",
         {press(XK_ISO_Enter, return_code), press(XK_ISO_Enter, return_code)},
         {true, false}},
        {"a letter held repeats", {press(XK_a, a_code), press(XK_a, a_code)}, {true, true}},
        {"Space held, its repeats going to the list it opened",
         {space, press(XK_space, space_code, &list), press(XK_space, space_code, &list)},
         {true, false, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(presses_acting(Repeater::toolkit, c.steps), c.acting) << c.name;
    }
}

// With unmarked server repeats, a press of a key that was still down when the keyboard came back
// does not act, even for a letter. An Enter released elsewhere, with came() reporting nothing
// down, makes the next Enter fresh.
TEST(HeldKeys, WhereTheServerRepeatsKeysUnmarkedAPressBeforeItsReleaseIsARepeatInEveryWindow) {
    const Step list_enter = press(XK_Return, return_code, &list);
    const Case cases[] = {
        {"Enter held: its first press only", {enter, enter, enter}, {true, false, false}},
        {"Enter held across a list that took the keyboard and gave it back",
         {enter, keyboard_left(), keyboard_came({return_code}), list_enter, list_enter,
          keyboard_left(&list), keyboard_came({return_code}), enter},
         {true, false, false, false}},
        {"Enter held across the folder chooser, released there; a fresh Enter",
         {enter, keyboard_left(), keyboard_came({return_code}), list_enter,
          release(XK_Return, return_code, &list), keyboard_left(&list), keyboard_came(), enter},
         {true, false, true}},
        {"a fresh Enter after a release that went to another program",
         {enter, keyboard_left(), keyboard_came(), enter},
         {true, true}},
        {"Enter still held when the keyboard comes back from another program",
         {enter, keyboard_left(), keyboard_came({return_code}), enter},
         {true, false}},
        {"a letter held repeats in its window",
         {press(XK_a, a_code), press(XK_a, a_code), press(XK_a, a_code)},
         {true, true, true}},
        {"a letter held while the window lost the keyboard and got it back",
         {press(XK_a, a_code), keyboard_left(), keyboard_came({a_code}), press(XK_a, a_code)},
         {true, false}},
        {"another window losing the keyboard leaves a held letter repeating",
         {press(XK_a, a_code), keyboard_left(&list), press(XK_a, a_code)},
         {true, true}},
        {"Space held: its repeats choose nothing in the list it opened, nor once it shut",
         {space, keyboard_left(), press(XK_space, space_code, &list), keyboard_left(&list),
          keyboard_came({space_code}), space},
         {true, false, false}},
        {"a key held down in another program repeats nothing here",
         {keyboard_came({a_code}), press(XK_a, a_code), press(XK_a, a_code)},
         {false, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(presses_acting(Repeater::server, c.steps), c.acting) << c.name;
    }
}

// With marked repeats the mark decides: a marked letter acts in its window, while marked Enter and
// Space repeats act nowhere. An unmarked second press acts even without a release between. A
// marked press after the keyboard left the window does not act.
TEST(HeldKeys, WhereTheServerMarksRepeatsTheMarkTellsThem) {
    const Step enter_again = marked(XK_Return, return_code);
    const Case cases[] = {
        {"Enter held: its first press only",
         {enter, enter_again, enter_again},
         {true, false, false}},
        {"Enter held across a list: no repeat acts in either window",
         {enter, marked(XK_Return, return_code, &list), enter_again},
         {true, false, false}},
        {"a fresh Enter after a release that went to another program",
         {enter, enter},
         {true, true}},
        {"a letter held repeats in its window",
         {press(XK_a, a_code), marked(XK_a, a_code), marked(XK_a, a_code)},
         {true, true, true}},
        {"Space held: its repeats choose nothing in the list it opened",
         {space, marked(XK_space, space_code, &list), marked(XK_space, space_code, &list)},
         {true, false, false}},
        {"a key held down in another program repeats nothing here",
         {press(XK_a, a_code, &other_program), keyboard_left(&other_program), marked(XK_a, a_code)},
         {true, false}},
        {"a letter held while the window lost the keyboard and got it back",
         {press(XK_a, a_code), keyboard_left(), marked(XK_a, a_code)},
         {true, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(presses_acting(Repeater::server_marking, c.steps), c.acting) << c.name;
    }
}

}  // namespace
}  // namespace zumi
