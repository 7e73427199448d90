// The drawing mode a window gets on this machine kind (a virtual X display, GL drawn on the
// processor), also when the GL driver crashes or hangs as its display opens: the program lives
// on, its window draws without compositing, and nothing of it stays behind in the driver.

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "fixture_app.hpp"

namespace zumi {
namespace {

namespace fs = std::filesystem;

// "pid (name) state parent ...": the name, and the parent.
struct Stat {
    std::string name;
    pid_t parent = 0;
};

std::optional<Stat> read_stat(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    const auto open = line.find('(');
    const auto close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) return std::nullopt;
    Stat stat{line.substr(open + 1, close - open - 1)};
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    rest >> state >> stat.parent;
    return stat;
}

// The names of this process's threads and of its child processes, zombies included.
std::vector<std::string> own_threads_and_children() {
    std::vector<std::string> names;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        if (auto stat = read_stat(task.path() / "stat")) names.push_back(stat->name);
    }
    for (const auto& process : fs::directory_iterator("/proc")) {
        const auto stat = read_stat(process.path() / "stat");
        if (stat && stat->parent == getpid()) names.push_back("child " + stat->name);
    }
    return names;
}

struct Driver {
    const char* name;
    const char* preloaded;  // a stand-in driver, or none for the machine's own
};

void PrintTo(const Driver& driver, std::ostream* out) { *out << driver.name; }

class DrawingModeTest : public ::testing::TestWithParam<Driver> {
  protected:
    void SetUp() override { fixture::use_private_data_folders(); }
    void TearDown() override { unsetenv("LD_PRELOAD"); }
};

TEST_P(DrawingModeTest, TheWindowDrawsWithoutCompositingAndNothingStaysInTheDriver) {
    // The scenario's process, started afresh, and the processes it starts are given the driver.
    if (GetParam().preloaded) setenv("LD_PRELOAD", GetParam().preloaded, 1);
    ZUMI_EXPECT_SCENARIO(testing::run_scenario(AppBuilder(), fixture::context(), [](App& app) {
        ASSERT_TRUE(testing::wait_for_page(app, "main"));
        testing::on_main([&] {
            WebKitSettings* settings = webkit_web_view_get_settings(app.window("main")->web_view());
            EXPECT_EQ(webkit_settings_get_hardware_acceleration_policy(settings),
                      WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        });
        // The reading has ended before the window was made: its process is reaped by then.
        const std::string self = read_stat("/proc/self/stat")->name;
        for (const std::string& name : own_threads_and_children()) {
            EXPECT_NE(name, "driver-hangs");
            EXPECT_NE(name, "child " + self);
        }
    }));
}

INSTANTIATE_TEST_SUITE_P(Drivers, DrawingModeTest,
                         ::testing::Values(Driver{"MachinesOwn", nullptr},
                                           Driver{"Crashing", BROKEN_EGL_CRASHES_LIBRARY},
                                           Driver{"Hanging", BROKEN_EGL_HANGS_LIBRARY}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zumi
