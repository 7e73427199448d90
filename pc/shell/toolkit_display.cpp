/*
 * Predicts GDK's display choice by walking the GDK_BACKEND list in order and probing each backend
 * it names. Wayland is probed by connecting to the compositor socket; X11 by DISPLAY being
 * non-empty.
 */
#include "shell/toolkit_display.hpp"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

namespace zumi {

namespace {

// GDK's Wayland backend gives up without XDG_RUNTIME_DIR, even for a socket named by its path.
std::optional<ToolkitDisplay> wayland_display(const EnvironmentLookup& variable) {
    const char* runtime = variable("XDG_RUNTIME_DIR");
    if (!runtime) return std::nullopt;
    const char* named = variable("WAYLAND_DISPLAY");
    const std::string name = named ? named : "wayland-0";
    // WAYLAND_DISPLAY may be absolute; otherwise it is joined to the runtime folder, e.g. "/tmp/r"
    // and "wayland-1" give "/tmp/r/wayland-1". The returned name stays as it was given.
    const std::string path = name.starts_with('/') ? name : std::string(runtime) + "/" + name;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path needs room for the terminating null, so a path of exactly its size is refused too.
    if (path.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_fd < 0) return std::nullopt;
    // The connection is only a probe and is closed at once; a file left behind by a closed
    // compositor refuses it.
    const bool accepted =
        connect(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(socket_fd);
    if (!accepted) return std::nullopt;
    return ToolkitDisplay{GlPlatform::wayland, name};
}

std::optional<ToolkitDisplay> x11_display(const EnvironmentLookup& variable) {
    const char* name = variable("DISPLAY");
    if (!name || !*name) return std::nullopt;
    return ToolkitDisplay{GlPlatform::x11, name};
}

}  // namespace

std::optional<ToolkitDisplay> expected_toolkit_display(const EnvironmentLookup& variable) {
    if (variable("WAYLAND_SOCKET")) return std::nullopt;
    const char* listed = variable("GDK_BACKEND");
    std::string_view backends = listed ? listed : "*";
    // An entry that matches no known backend is skipped. A "*" that finds nothing ends the search
    // at the Broadway step, so later entries are never tried.
    while (!backends.empty()) {
        const std::size_t comma = backends.find(',');
        const std::string_view backend = backends.substr(0, comma);
        backends = comma == std::string_view::npos ? "" : backends.substr(comma + 1);
        const bool any = backend == "*";
        if (any || backend == "wayland") {
            if (auto display = wayland_display(variable)) return display;
        }
        if (any || backend == "x11") {
            if (auto display = x11_display(variable)) return display;
        }
        // GDK would try Broadway next, whose display has no GL to read.
        if (any || backend == "broadway") return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace zumi
