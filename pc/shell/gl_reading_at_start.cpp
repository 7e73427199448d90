// Linked into the programs that build windows, as an object of its own: the display's drawing mode
// is settled at the program's start. The GL starts being read beside the program's start, before
// the shared libraries' initialisers run (the engine's start a thread of their own); where the
// user can open no GPU device, the engine's switch is set once they have run, before the program's
// own initialisers.

#include <unistd.h>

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

// The executable's own initialisers run after every shared library's, preloaded ones included,
// and this one among the first.
[[gnu::constructor(101)]] void set_engine_switch() {
    zumi::DrawingMode::set_engine_switch();
}

}  // namespace
