#include "shell/drawing_mode.hpp"

#include <webkit2/webkit2.h>
// After the engine's headers: X11's defines none of theirs.
#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>

#include <cstdlib>

#include "shell/gl_reader.hpp"
#include "shell/software_gl.hpp"

namespace zumi {

namespace {

std::optional<ToolkitDisplay> toolkit_display() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return std::nullopt;
    if (GDK_IS_X11_DISPLAY(display)) {
        return ToolkitDisplay{GlPlatform::x11, gdk_display_get_name(display)};
    }
    if (GDK_IS_WAYLAND_DISPLAY(display)) {
        return ToolkitDisplay{GlPlatform::wayland, gdk_display_get_name(display)};
    }
    return std::nullopt;
}

}  // namespace

DrawingMode DrawingMode::read() {
    if (std::getenv("WEBKIT_DISABLE_COMPOSITING_MODE")) return DrawingMode({});
    if (const auto display = toolkit_display()) return DrawingMode(read_gl_renderer(*display));
    std::promise<std::string> no_gl;
    no_gl.set_value("");
    return DrawingMode(no_gl.get_future().share());
}

void DrawingMode::apply(WebKitSettings* settings) {
    if (!renderer_.valid()) return;
    if (!without_compositing_) without_compositing_ = is_software_renderer(renderer_.get());
    if (*without_compositing_) {
        webkit_settings_set_hardware_acceleration_policy(settings,
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
}

}  // namespace zumi
