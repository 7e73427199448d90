// Linked into every program that builds windows, as an object of its own: the display's GL starts
// being read at the program's very start, before the shared libraries' initialisers run (the
// engine's start a thread of its own), so that the reading goes on beside the program's start.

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

}  // namespace
