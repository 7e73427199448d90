// Linked into the programs that build windows, as an object of its own: the display's drawing mode
// is settled at the program's very start, before the shared libraries' initialisers run (the
// engine's start a thread of their own): the GL starts being read beside the program's start, or,
// where the user can open no GPU device, the engine's switch is readied, then put in place before
// the program's own initialisers.

#include <unistd.h>

#include "shell/compositing_switch.hpp"
#include "shell/drawing_mode.hpp"

namespace {

void start_reading(int, char**, char** environment) {
    // The C library sets the environment, to the same array, only after the pre-initialisers.
    if (!environ) environ = environment;
    zumi::DrawingMode::start_reading();
}

// The executable's pre-initialisers run before any shared library's initialiser.
[[gnu::section(".preinit_array"),
  gnu::used]] void (*const start_reading_entry)(int, char**, char**) = start_reading;

// The executable's own initialisers run after the shared libraries' (the C library's among them),
// and this one among the first.
[[gnu::constructor(101)]] void publish_switch() {
    zumi::publish_compositing_switch();
}

}  // namespace
