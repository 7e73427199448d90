/*
 * Checks that display_idle_source gives no idle time, on two calls in a row, when DISPLAY is
 * unset, empty or ":none".
 */
#include "platform/idle_time.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zumi::platform {
namespace {

TEST(DisplayIdleSource, WithoutADisplayTellsNothing) {
    for (const char* display : {static_cast<const char*>(nullptr), "", ":none"}) {
        SCOPED_TRACE(display == nullptr ? "(unset)" : display);
        if (display == nullptr)
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", display, 1);
        // The source is made after DISPLAY changes on each pass.
        auto source = display_idle_source();
        EXPECT_EQ(source->idle_time(), std::nullopt);
        EXPECT_EQ(source->idle_time(), std::nullopt);
    }
}

}  // namespace
}  // namespace zumi::platform
