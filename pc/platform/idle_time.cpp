/*
 * Reports how long the X display has seen no input by asking the screen-saver extension about the
 * root window. The display connection is opened lazily and kept for the object's lifetime. Each
 * query allocates and frees its own info record; only the connection and the extension flag
 * persist between queries.
 */
#include "platform/idle_time.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace zumi::platform {

namespace {

class DisplayIdleSource final : public IdleSource {
  public:
    DisplayIdleSource() = default;
    DisplayIdleSource(const DisplayIdleSource&) = delete;
    DisplayIdleSource& operator=(const DisplayIdleSource&) = delete;
    // Closes the connection only if one was ever opened.
    ~DisplayIdleSource() override {
        if (display_ != nullptr) XCloseDisplay(display_);
    }

    std::optional<std::chrono::milliseconds> idle_time() override {
        if (!connect()) return std::nullopt;
        XScreenSaverInfo* info = XScreenSaverAllocInfo();
        if (info == nullptr) return std::nullopt;
        std::optional<std::chrono::milliseconds> idle;
        // A zero return means the query failed, so idle stays empty rather than reporting zero
        // idle time.
        if (XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), info) != 0) {
            idle = std::chrono::milliseconds(info->idle);
        }
        XFree(info);
        return idle;
    }

  private:
    // True when the display is open and has the screen-saver extension.
    bool connect() {
        if (display_ == nullptr) {
            display_ = XOpenDisplay(nullptr);
            // Opening fails with display_ still null, so the next query tries again.
            if (display_ == nullptr) return false;
            int event_base = 0;
            int error_base = 0;
            // Asked once per opened connection and cached, so a display lacking the extension
            // yields nothing on every later query.
            has_extension_ = XScreenSaverQueryExtension(display_, &event_base, &error_base) != 0;
        }
        return has_extension_;
    }

    Display* display_ = nullptr;
    bool has_extension_ = false;
};

}  // namespace

std::unique_ptr<IdleSource> display_idle_source() {
    return std::make_unique<DisplayIdleSource>();
}

}  // namespace zumi::platform
