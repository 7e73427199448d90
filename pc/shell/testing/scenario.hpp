#pragma once
// Test support for programs built on the shell: each scenario runs a real application in a
// child process (a GoogleTest death test, re-executed so that GTK starts clean), with the test's
// steps on a worker thread; the child ends with exit code 0 when no expectation failed.
//
//   TEST(Window, Opens) {
//       ZUMI_EXPECT_SCENARIO(zumi::testing::run_scenario(builder, context, [](zumi::App& app) {
//           EXPECT_EQ(zumi::testing::page_eval(app, "main", "return 1 + 1").value(), 2);
//       }));
//   }

#include <gtest/gtest.h>

#include <chrono>
#include <expected>
#include <functional>
#include <future>
#include <string>
#include <string_view>

#include "shell/app.hpp"

namespace zumi::testing {

using namespace std::chrono_literals;
// Far above what a scenario and a page's answer take on a busy machine.
inline constexpr auto scenario_time_limit = 300s;
inline constexpr auto page_time_limit = 60s;

// Builds the application, runs `steps` on a worker thread once the main loop runs, then exits
// with 0 (no failure) or 1. Never returns. The run-event hook, if any, sees the Exit.
[[noreturn]] void run_scenario(AppBuilder builder, AppContext context,
                               std::function<void(App&)> steps, RunEventHook on_run = {});

// Runs `body` as the body of an async function in the page of window `label` (await allowed)
// and gives its result as JSON, or the script's error. From a worker thread.
std::expected<Json, std::string> page_eval(App& app, std::string_view label, std::string body);

// Waits until the window's app page has loaded with the shell's transport; false on time-out.
bool wait_for_page(App& app, std::string_view label);

// Runs `fn` on the main thread and gives its result. From a worker thread.
template <class F>
auto on_main(F fn) -> decltype(fn()) {
    std::packaged_task<decltype(fn())()> task(std::move(fn));
    auto result = task.get_future();
    post_to_main([&task] { task(); });
    return result.get();
}

// Waits until `condition` (run on the main thread) holds; false on time-out.
bool wait_until(const std::function<bool()>& condition,
                std::chrono::milliseconds limit = page_time_limit);

}  // namespace zumi::testing

// Runs a scenario statement in a child process and expects it to end with exit code 0.
#define ZUMI_EXPECT_SCENARIO(statement)                           \
    do {                                                          \
        GTEST_FLAG_SET(death_test_style, "threadsafe");           \
        EXPECT_EXIT(statement, ::testing::ExitedWithCode(0), ""); \
    } while (0)

namespace zumi::testing {

// Starts a window manager (openbox) on the test's display, for what bare Xvfb never reports
// (minimised, maximised); it ends with the scenario's process. False when none could start.
bool start_window_manager();

}  // namespace zumi::testing
