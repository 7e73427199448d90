/*
 * Checks that a StateRegistry holds one shared value per type and keeps the first, and that the
 * app builder exits on a repeat.
 */
#include "shell/state_registry.hpp"

#include <gtest/gtest.h>

#include "shell/app.hpp"

namespace zumi {
namespace {

struct Jobs {
    int count = 0;
};
struct Live {
    int wake = 0;
};

TEST(StateRegistry, OneValuePerTypeTheFirstStays) {
    StateRegistry registry;
    EXPECT_EQ(registry.find<Jobs>(), nullptr);
    EXPECT_TRUE(registry.add(std::make_shared<Jobs>(Jobs{1})));
    // A second Jobs is refused, and the stored count stays 1.
    EXPECT_FALSE(registry.add(std::make_shared<Jobs>(Jobs{2})));
    EXPECT_TRUE(registry.add(std::make_shared<Live>(Live{3})));
    EXPECT_EQ(registry.find<Jobs>()->count, 1);
    EXPECT_EQ(registry.find<Live>()->wake, 3);
}

TEST(StateRegistryDeathTest, ASecondRegistrationDuringTheBuildIsFatal) {
    AppBuilder builder;
    builder.manage(Jobs{1});
    // The death test matches both exit code 101 and the message.
    EXPECT_EXIT(builder.manage(Jobs{2}), ::testing::ExitedWithCode(101), "state already managed");
}

}  // namespace
}  // namespace zumi
