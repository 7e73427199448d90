#include "shell/browser_args.hpp"

#include <gtest/gtest.h>

namespace zumi {
namespace {

// engine_tuning splits on spaces and tabs and sets low_end_device only for the exact
// --enable-low-end-device-mode token.
TEST(BrowserArgs, OnlyTheLowEndSwitchHasAMeaningHere) {
    EXPECT_TRUE(
        engine_tuning("--in-process-gpu  --enable-low-end-device-mode\t--x").low_end_device);
    EXPECT_FALSE(engine_tuning("").low_end_device);
    EXPECT_FALSE(engine_tuning("--enable-low-end-device-modes").low_end_device);
    EXPECT_FALSE(
        engine_tuning("--disable-background-networking --js-flags=--lite-mode").low_end_device);
}

}  // namespace
}  // namespace zumi
