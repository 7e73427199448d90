// Which presses of held keys act, where the display marks its repeats (X's input extension) and
// where the toolkit repeats keys itself (Wayland, X's core events). The rules on the real display
// are tested end to end with real keys (tests/e2e/tests/held-keys.test.js, wayland-keys.test.js).

#include "shell/held_keys.hpp"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zumi {
namespace {

constexpr std::uint16_t return_code = 36, keypad_enter_code = 104, a_code = 38, space_code = 65;
// Stand-ins for windows, told apart by their addresses.
const int main_window = 1, list = 2, other_program = 3;

struct Step {
    enum Kind { press, repeat, release, left } kind;  // `repeat`: a press the display marked
    unsigned keyval = 0;
    std::uint16_t code = 0;
    const void* window = &main_window;
};

Step press(unsigned keyval, std::uint16_t code, const void* window = &main_window) {
    return {Step::press, keyval, code, window};
}
Step marked(unsigned keyval, std::uint16_t code, const void* window = &main_window) {
    return {Step::repeat, keyval, code, window};
}
Step release(unsigned keyval, std::uint16_t code, const void* window = &main_window) {
    return {Step::release, keyval, code, window};
}
Step keyboard_left(const void* window = &main_window) {
    return {Step::left, 0, 0, window};
}

// Whether each press of `steps` acts.
std::vector<bool> presses_acting(bool display_marks_repeats, const std::vector<Step>& steps) {
    HeldKeys keys(display_marks_repeats);
    std::vector<bool> acting;
    for (const Step& step : steps) {
        if (step.kind == Step::left) {
            keys.keyboard_left(step.window);
            continue;
        }
        const bool is_release = step.kind == Step::release;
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

const Step enter = press(XK_Return, return_code);
const Step enter_up = release(XK_Return, return_code);
const Step space = press(XK_space, space_code);

TEST(HeldKeys, WhereTheToolkitRepeatsKeysAPressBeforeItsReleaseIsARepeat) {
    const Case cases[] = {
        {"Enter held: its first press only", {enter, enter, enter}, {true, false, false}},
        {"Enter pressed again after its release", {enter, enter_up, enter}, {true, true}},
        {"Enter pressed again after a release in another window",
         {enter, release(XK_Return, return_code, &list), enter},
         {true, true}},
        {"Enter held while the window lost the keyboard",
         {enter, keyboard_left(), enter, enter},
         {true, true, false}},
        {"another window losing the keyboard leaves the held Enter held",
         {enter, keyboard_left(&list), enter},
         {true, false}},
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
        EXPECT_EQ(presses_acting(false, c.steps), c.acting) << c.name;
    }
}

TEST(HeldKeys, WhereTheDisplayMarksRepeatsTheMarkTellsThem) {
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
        EXPECT_EQ(presses_acting(true, c.steps), c.acting) << c.name;
    }
}

}  // namespace
}  // namespace zumi
