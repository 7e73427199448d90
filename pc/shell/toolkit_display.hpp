#pragma once
// The display GTK opens: its kind and its name, as GDK chooses them from the environment, so that
// the display's GL can be read before GTK has opened it.

#include <functional>
#include <optional>
#include <string>

#include "shell/gl_renderer.hpp"

namespace zumi {

// A display of the toolkit's: its kind and its name, as `DISPLAY` or `WAYLAND_DISPLAY` give it
// (GDK names an X11 display as `DISPLAY` gave it, a Wayland one as `WAYLAND_DISPLAY` or
// "wayland-0").
struct ToolkitDisplay {
    GlPlatform platform;
    std::string name;

    bool operator==(const ToolkitDisplay&) const = default;
};

// Gives an environment variable's value, or null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The display GTK will open, chosen as GDK chooses it: the backends `GDK_BACKEND` lists ("*" or
// unset: Wayland, then X11), the first that opens. A Wayland compositor counts as open when its
// socket accepts a connection; an X11 display when `DISPLAY` names one. None when that cannot be
// told before GTK opens its display: GDK would try Broadway, `WAYLAND_SOCKET` hands the program a
// connection of its own, or no display is named at all.
std::optional<ToolkitDisplay> expected_toolkit_display(const EnvironmentLookup& variable);

}  // namespace zumi
