/*
 * Tests expected_toolkit_display against environments held in a map, with real Unix sockets in a
 * temporary folder as compositors: two that listen, and one whose file stays after its socket
 * closed. The lookup passed in reads only the case's map, so the process environment plays no
 * part.
 */
#include "shell/toolkit_display.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

namespace zumi {
namespace {

namespace fs = std::filesystem;

// A Unix socket at `path`: listening, or closed at once so that only its file stays (a compositor
// that has gone). Gives the descriptor to close, or -1.
int make_socket(const fs::path& path, bool listening) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is zero-filled and the copy stops one byte short of the end, so sun_path stays
    // terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        (listening && listen(fd, 4) != 0)) {
        close(fd);
        return -1;
    }
    // A bound socket that never listened is closed, leaving only its file, which refuses
    // connections.
    if (listening) return fd;
    close(fd);
    return -1;
}

TEST(ExpectedToolkitDisplay, IsTheDisplayGdkChoosesFromTheEnvironment) {
    char pattern[] = "/tmp/zumi-display-test-XXXXXX";
    const fs::path runtime = mkdtemp(pattern);
    const int compositor = make_socket(runtime / "wayland-0", true);
    const int other_compositor = make_socket(runtime / "wayland-1", true);
    // Its result is ignored: only the file left behind matters.
    make_socket(runtime / "wayland-gone", false);
    ASSERT_GE(compositor, 0);
    ASSERT_GE(other_compositor, 0);
    const std::string dir = runtime.string();
    const std::string by_path = (runtime / "wayland-1").string();

    using Environment = std::map<std::string, std::string>;
    struct Case {
        const char* what;
        Environment environment;
        std::optional<ToolkitDisplay> expected;
    };
    const ToolkitDisplay x11{GlPlatform::x11, ":5"};
    const ToolkitDisplay wayland0{GlPlatform::wayland, "wayland-0"};
    // An unset GDK_BACKEND means Wayland then X11, so a listening wayland-0 wins over DISPLAY. An
    // absolute WAYLAND_DISPLAY still needs XDG_RUNTIME_DIR, and a stale socket file falls back to
    // X11. In "quartz,x11,*" the unknown entry is skipped and x11 matches before "*" is reached.
    const Case cases[] = {
        {"no display", {}, std::nullopt},
        {"an empty DISPLAY", {{"DISPLAY", ""}}, std::nullopt},
        {"X11 alone", {{"DISPLAY", ":5"}}, x11},
        {"no compositor in the runtime folder",
         {{"DISPLAY", ":5"}, {"XDG_RUNTIME_DIR", "/nonexistent"}},
         x11},
        {"the default compositor first", {{"DISPLAY", ":5"}, {"XDG_RUNTIME_DIR", dir}}, wayland0},
        {"the compositor named",
         {{"DISPLAY", ":5"}, {"XDG_RUNTIME_DIR", dir}, {"WAYLAND_DISPLAY", "wayland-1"}},
         ToolkitDisplay{GlPlatform::wayland, "wayland-1"}},
        {"a compositor named by its path",
         {{"XDG_RUNTIME_DIR", "/nonexistent"}, {"WAYLAND_DISPLAY", by_path}},
         ToolkitDisplay{GlPlatform::wayland, by_path}},
        {"a path without a runtime folder", {{"DISPLAY", ":5"}, {"WAYLAND_DISPLAY", by_path}}, x11},
        {"a compositor that has gone",
         {{"DISPLAY", ":5"}, {"XDG_RUNTIME_DIR", dir}, {"WAYLAND_DISPLAY", "wayland-gone"}},
         x11},
        {"X11 asked for",
         {{"DISPLAY", ":5"}, {"XDG_RUNTIME_DIR", dir}, {"GDK_BACKEND", "x11"}},
         x11},
        {"Wayland asked for, none there",
         {{"DISPLAY", ":5"}, {"GDK_BACKEND", "wayland"}},
         std::nullopt},
        {"backends GDK lacks are passed over",
         {{"DISPLAY", ":5"}, {"XDG_RUNTIME_DIR", dir}, {"GDK_BACKEND", "quartz,x11,*"}},
         x11},
        {"Broadway first", {{"DISPLAY", ":5"}, {"GDK_BACKEND", "broadway,x11"}}, std::nullopt},
        {"a connection handed over",
         {{"DISPLAY", ":5"}, {"XDG_RUNTIME_DIR", dir}, {"WAYLAND_SOCKET", "7"}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        // The map's strings outlive each lookup call, so returning c_str() of an entry stays valid
        // for the case; a missing key gives null, as an unset variable would.
        const auto found = expected_toolkit_display([&c](const char* name) -> const char* {
            const auto it = c.environment.find(name);
            return it == c.environment.end() ? nullptr : it->second.c_str();
        });
        // Presence is compared first; platform and name are compared only when both sides have a
        // value.
        EXPECT_EQ(found.has_value(), c.expected.has_value()) << c.what;
        if (found && c.expected) {
            EXPECT_EQ(found->platform, c.expected->platform) << c.what;
            EXPECT_EQ(found->name, c.expected->name) << c.what;
        }
    }
    // The listening descriptors are closed before the folder and its socket files are removed.
    close(compositor);
    close(other_compositor);
    fs::remove_all(runtime);
}

}  // namespace
}  // namespace zumi
