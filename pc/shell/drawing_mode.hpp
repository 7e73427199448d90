#pragma once
// How a program's windows draw their pages, by the display's GL: without compositing (the
// engine's hardware-acceleration policy "never") where GL draws on the processor or cannot be
// read, composited (the engine's default) on a hardware renderer. docs/shell.md, "Drawing mode".

#include <future>
#include <optional>
#include <string>

typedef struct _WebKitSettings WebKitSettings;

namespace zumi {

class DrawingMode {
  public:
    // Starts reading the GL of the display GTK opened (call after gtk_init): X11 and Wayland;
    // on another kind of display there is no GL to read. Nothing is read when the user's
    // WEBKIT_DISABLE_COMPOSITING_MODE leaves the drawing mode to the engine.
    static DrawingMode read();

    // Gives a web view's settings the drawing mode, waiting for the reading the first time (the
    // reading's own time limit bounds that wait).
    void apply(WebKitSettings* settings);

  private:
    explicit DrawingMode(std::shared_future<std::string> renderer)
        : renderer_(std::move(renderer)) {}

    std::shared_future<std::string> renderer_;  // none when the engine decides
    std::optional<bool> without_compositing_;   // decided at the first window
};

}  // namespace zumi
