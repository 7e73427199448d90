/*
 * Decides whether windows draw without compositing by reading the display's GL renderer.
 * start_reading may start a reading at program start and keep it in a process-wide slot. read(),
 * after gtk_init, keeps that reading only if it was for the display GTK opened; otherwise it
 * starts one afresh or settles on no GL. renderer() waits for the answer once and keeps it, and
 * apply() turns a software renderer into the never-accelerate policy.
 */
#include "shell/drawing_mode.hpp"

#include <webkit2/webkit2.h>
// After the engine's headers: X11's defines none of theirs.
#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>

#include <cstdlib>
#include <utility>

#include "shell/compositing_switch.hpp"
#include "shell/gpu_devices.hpp"
#include "shell/software_gl.hpp"

namespace zumi {

namespace {

// The reading started at the program's start, and the display it reads. Never destroyed: a
// program that ends without a window leaves its reader to the reader's own alarm.
struct StartedReading {
    ToolkitDisplay display;
    GlReader reader;
};
std::optional<StartedReading>& started_reading() {
    // Allocated on the heap and never freed, so no static destructor ends the reading at exit.
    static auto* started = new std::optional<StartedReading>;
    return *started;
}

std::optional<ToolkitDisplay> opened_toolkit_display() {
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

GlReader::Clock::time_point reading_deadline() {
    return GlReader::Clock::now() + gl_reading_time_limit;
}

}  // namespace

void DrawingMode::start_reading() {
    // Also returns when a reading already started, so a second call starts nothing.
    if (GlReader::reads_here() || user_set_compositing_switch() || started_reading()) return;
    if (!can_open_gpu_device(device_folder())) return;
    const auto display = expected_toolkit_display(std::getenv);
    if (!display) return;
    std::optional<GlReader> reader = GlReader::start_at_program_start(*display, reading_deadline());
    if (reader) started_reading().emplace(*display, std::move(*reader));
}

void DrawingMode::set_engine_switch() {
    if (GlReader::reads_here() || user_set_compositing_switch() ||
        can_open_gpu_device(device_folder())) {
        return;
    }
    set_compositing_switch();
}

DrawingMode DrawingMode::read() {
    DrawingMode mode;
    // Empties the slot whatever follows, so a reading that goes unused is destroyed when `started`
    // leaves scope.
    std::optional<StartedReading> started = std::exchange(started_reading(), std::nullopt);
    if (user_set_compositing_switch()) {
        mode.engine_decides_ = true;
        return mode;
    }
    const auto opened = opened_toolkit_display();
    // A started reading already passed the device check, so it is not repeated.
    const bool no_gpu_device = !started && !can_open_gpu_device(device_folder());
    if (no_gpu_device || !opened || (started && started->display != *opened)) {
        mode.renderer_ = "";  // a reading of another display is ended with `started`
    } else if (started) {
        mode.reading_.emplace(std::move(started->reader));
    } else {
        mode.reading_.emplace(GlReader::start_afresh(*opened, reading_deadline()));
    }
    return mode;
}

std::optional<std::string> DrawingMode::renderer() {
    if (engine_decides_) return std::nullopt;
    if (!renderer_) {
        // Reached only with reading_ set: each path of read() that leaves renderer_ unset fills
        // reading_, and the engine-decides path returns above.
        renderer_ = reading_->answer();
        reading_.reset();
    }
    return renderer_;
}

void DrawingMode::apply(WebKitSettings* settings) {
    const std::optional<std::string> read = renderer();
    if (read && is_software_renderer(*read)) {
        webkit_settings_set_hardware_acceleration_policy(settings,
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
}

}  // namespace zumi
