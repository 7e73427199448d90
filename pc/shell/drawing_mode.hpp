#pragma once
// How a program's windows draw their pages, by the display's GL: without compositing (the
// engine's hardware-acceleration policy "never", and its own switch where the program's start
// tells it) where GL draws on the processor, cannot be read or the user can open no GPU device,
// composited (the engine's default) on a hardware renderer. docs/shell.md, "Drawing mode".

#include <optional>
#include <string>

#include "shell/gl_reader.hpp"

typedef struct _WebKitSettings WebKitSettings;

namespace zumi {

class DrawingMode {
  public:
    // Starts reading the GL of the display GTK will open, beside the program's own start: run at
    // the program's very start by the pre-initialiser that the programs building windows link
    // (zumi_gl_reading_at_start). Nothing is read when the user's WEBKIT_DISABLE_COMPOSITING_MODE
    // leaves the drawing mode to the engine, in a reader, or when the user can open no GPU device.
    // Returns in the reader's copy of the program too, which then goes on to answer
    // (GlReader::start_at_program_start).
    static void start_reading();

    // Where the user can open no GPU device and set no switch of their own, sets the engine's
    // switch (set_compositing_switch): run from the executable's first initialiser, which the
    // same object holds. Nothing is done in a reader.
    static void set_engine_switch();

    // After gtk_init: takes the reading started for the display GTK opened, or starts one now
    // when none was started and a GPU device can be opened. A reading of another display than the
    // one GTK opened counts as no GL, and so does a display that is neither X11 nor Wayland.
    static DrawingMode read();

    // The renderer the windows' drawing mode follows, waiting for the reading the first time (at
    // most until its time limit, counted from its start): empty for no GL, none when the engine
    // decides.
    std::optional<std::string> renderer();

    // Gives a web view's settings the drawing mode.
    void apply(WebKitSettings* settings);

  private:
    DrawingMode() = default;

    bool engine_decides_ = false;
    std::optional<GlReader> reading_;
    std::optional<std::string> renderer_;
};

}  // namespace zumi
