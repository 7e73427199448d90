// The drawing mode a window gets on this machine kind (a virtual X display, GL drawn on the
// processor, no GPU device), also when the GL driver crashes or hangs as its display opens: the
// program lives on, its window draws without compositing, and nothing of it stays behind in the
// driver. And the renderer the reading tells, however it was started. Stand-in device folders
// (ZUMI_DEVICE_FOLDER) hold a GPU's node, so that the reading runs, or none.

#include "shell/drawing_mode.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "fixture_app.hpp"
#include "shell/compositing_switch.hpp"
#include "shell/software_gl.hpp"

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

constexpr const char* compositing_switch = "WEBKIT_DISABLE_COMPOSITING_MODE";

// A folder of stand-in device nodes for the processes this test starts: with a GPU's render node
// or without any node, in place of the folder this test program was given. Removed at the end.
// Nothing is done in those processes, which inherit it.
class DeviceFolder {
  public:
    explicit DeviceFolder(bool gpu) {
        // A death test's child, which runs the test again, keeps its parent's folder.
        if (getenv(made_here)) return;
        char pattern[] = "/tmp/zumi-devices-XXXXXX";
        path_ = mkdtemp(pattern);
        if (gpu) {
            fs::create_directories(path_ / "dri");
            std::ofstream(path_ / "dri" / "renderD128").close();
        }
        if (const char* given = getenv("ZUMI_DEVICE_FOLDER")) given_ = given;
        setenv("ZUMI_DEVICE_FOLDER", path_.c_str(), 1);
        setenv(made_here, "1", 1);
        // This test program's own switch, set at its start where it had no GPU device, is no
        // user's: the processes it starts do not get it.
        if (compositing_switch_set()) unsetenv(compositing_switch);
    }
    ~DeviceFolder() {
        if (path_.empty()) return;
        unsetenv(made_here);
        if (given_) {
            setenv("ZUMI_DEVICE_FOLDER", given_->c_str(), 1);
        } else {
            unsetenv("ZUMI_DEVICE_FOLDER");
        }
        fs::remove_all(path_);
    }

  private:
    static constexpr const char* made_here = "ZUMI_DEVICE_FOLDER_OF_THE_TEST";
    fs::path path_;
    std::optional<std::string> given_;
};

struct Driver {
    const char* name;
    const char* preloaded;  // a stand-in driver, or none for the machine's own
    bool gpu_device;        // whether a GPU's device node can be opened, so that GL is read
};

void PrintTo(const Driver& driver, std::ostream* out) {
    *out << driver.name;
}

class DrawingModeTest : public ::testing::TestWithParam<Driver> {
  protected:
    void SetUp() override { fixture::use_private_data_folders(); }
    void TearDown() override { unsetenv("LD_PRELOAD"); }
};

TEST_P(DrawingModeTest, TheWindowDrawsWithoutCompositingAndNothingStaysInTheDriver) {
    // The scenario's process, started afresh, and the processes it starts are given the driver.
    if (GetParam().preloaded) setenv("LD_PRELOAD", GetParam().preloaded, 1);
    const DeviceFolder devices(GetParam().gpu_device);
    const bool gpu_device = GetParam().gpu_device;
    ZUMI_EXPECT_SCENARIO(testing::run_scenario(AppBuilder(), fixture::context(), [&](App& app) {
        ASSERT_TRUE(testing::wait_for_page(app, "main"));
        testing::on_main([&] {
            WebKitSettings* settings = webkit_web_view_get_settings(app.window("main")->web_view());
            EXPECT_EQ(webkit_settings_get_hardware_acceleration_policy(settings),
                      WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        });
        // Without a GPU device the engine's own switch is set too, from the program's start.
        const char* set = std::getenv(compositing_switch);
        EXPECT_EQ(set ? std::string(set) : "unset", gpu_device ? "unset" : "1");
        // The reading was over when the window was made; its process, ended at its deadline
        // when it had not ended by then, is reaped soon after.
        const std::string self = read_stat("/proc/self/stat")->name;
        EXPECT_TRUE(testing::wait_until([&self] {
            return std::ranges::none_of(
                own_threads_and_children(), [&self](const std::string& name) {
                    return name == "driver-hangs" || name == "child " + self;
                });
        })) << "a thread or a process of the reading is left";
    }));
}

// Ends the process unless a reading has started, or has not, as `started` says: the reader is a
// child of this process until it is reaped.
void expect_reading_started(bool started) {
    const bool child = std::ranges::any_of(own_threads_and_children(), [](const std::string& name) {
        return name.starts_with("child ");
    });
    if (child == started) return;
    std::fprintf(stderr, started ? "no reading started\n" : "a reading started\n");
    std::fflush(stderr);
    std::_Exit(1);
}

// Ends the process unless the engine's switch is set, by the program's start, to "1".
void expect_switch_set() {
    const char* set = std::getenv(compositing_switch);
    if (set && std::string_view(set) == "1" && compositing_switch_set()) return;
    std::fprintf(stderr, "the engine's switch is not set\n");
    std::fflush(stderr);
    std::_Exit(1);
}

// Writes what a reading told to standard error, and ends the process.
[[noreturn]] void tell(const std::optional<std::string>& renderer) {
    if (!renderer) {
        std::fprintf(stderr, "the engine decides\n");
    } else if (renderer->empty()) {
        std::fprintf(stderr, "no GL\n");
    } else {
        std::fprintf(stderr, "%s renderer: %s\n",
                     is_software_renderer(*renderer) ? "software" : "hardware", renderer->c_str());
    }
    std::fflush(stderr);
    std::_Exit(0);
}

// In a fresh process (the test program started again, whose reading began at its start): `before`
// runs, then GTK opens its display and the drawing mode is read.
[[noreturn]] void read_in_fresh_process(void (*before)()) {
    before();
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "no display\n");
        std::_Exit(1);
    }
    tell(DrawingMode::read().renderer());
}

// This machine kind draws GL on the processor (Xvfb, Mesa): a reading that really runs tells so.
TEST(DrawingModeReading, TellsTheSoftwareRendererOfTheDisplayGtkOpens) {
    struct Case {
        const char* what;
        const char* variable;  // set for the fresh process, with `value`
        const char* value;
        void (*before)();
        const char* told;  // a pattern of standard error
        bool gpu_device = true;
    };
    const Case cases[] = {
        {"read from the program's start", nullptr, nullptr, [] { expect_reading_started(true); },
         "software renderer: ."},
        {"no GPU device: nothing read, the engine's switch set", nullptr, nullptr,
         [] {
             expect_reading_started(false);
             expect_switch_set();
         },
         "no GL", false},
        {"read once GTK has opened a display that could not be told before", "GDK_BACKEND",
         "broadway,x11", [] { expect_reading_started(false); }, "software renderer: ."},
        {"GTK opened another display than the one read", nullptr, nullptr,
         [] {
             // The same server under another name: to the reading, another display.
             const std::string name = std::getenv("DISPLAY");
             const auto screen = name.find('.', name.find(':'));
             setenv("DISPLAY",
                    (screen == std::string::npos ? name + ".0" : name.substr(0, screen)).c_str(),
                    1);
         },
         "no GL"},
        {"left to the engine", "WEBKIT_DISABLE_COMPOSITING_MODE", "1",
         [] { expect_reading_started(false); }, "the engine decides"},
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DeviceFolder devices(c.gpu_device);
        if (c.variable) setenv(c.variable, c.value, 1);
        EXPECT_EXIT(read_in_fresh_process(c.before), ::testing::ExitedWithCode(0), c.told);
        if (c.variable) unsetenv(c.variable);
    }
}

// The pids of this process's children.
std::vector<pid_t> own_children() {
    std::vector<pid_t> pids;
    for (const auto& process : fs::directory_iterator("/proc")) {
        const auto stat = read_stat(process.path() / "stat");
        if (stat && stat->parent == getpid()) pids.push_back(std::stoi(process.path().filename()));
    }
    return pids;
}

// A copy of a program with threads could deadlock: the program is started afresh to read, and
// reads once: the reader starts no reading of its own, which this process would inherit as a
// subreaper once the reader has ended.
TEST(DrawingModeReading, AProgramWithThreadsAlreadyIsStartedAfreshToReadOnce) {
    const DeviceFolder devices(true);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            prctl(PR_SET_CHILD_SUBREAPER, 1);
            std::thread([] { pause(); }).detach();
            const auto display = expected_toolkit_display(std::getenv);
            if (!display) std::_Exit(1);
            const std::vector<pid_t> before = own_children();
            auto reader = GlReader::start_at_program_start(
                *display, GlReader::Clock::now() + gl_reading_time_limit);
            if (!reader) std::_Exit(1);  // only a copy gets none
            const std::string answer = reader->answer();
            if (own_children() != before) {
                std::fprintf(stderr, "the reader started a reading of its own\n");
                std::_Exit(1);
            }
            tell(answer);
        },
        ::testing::ExitedWithCode(0), "software renderer: .");
}

INSTANTIATE_TEST_SUITE_P(Drivers, DrawingModeTest,
                         ::testing::Values(Driver{"MachinesOwn", nullptr, true},
                                           Driver{"Crashing", BROKEN_EGL_CRASHES_LIBRARY, true},
                                           Driver{"Hanging", BROKEN_EGL_HANGS_LIBRARY, true},
                                           Driver{"NoGpuDevice", nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zumi
