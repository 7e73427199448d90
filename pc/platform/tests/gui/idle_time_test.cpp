#include "platform/idle_time.hpp"

#include <gtest/gtest.h>

namespace zumi::platform {
namespace {

TEST(DisplayIdleSource, ReadsTheIdleTimeOfTheDisplay) {
    auto source = display_idle_source();
    auto first = source->idle_time();
    ASSERT_TRUE(first.has_value());
    auto second = source->idle_time();
    ASSERT_TRUE(second.has_value());
    EXPECT_GE(*second, *first);  // nobody touches a virtual display's keyboard or mouse
}

}  // namespace
}  // namespace zumi::platform
