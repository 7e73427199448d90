#pragma once
// The engine's own switch for drawing without compositing, WEBKIT_DISABLE_COMPOSITING_MODE, set by
// the program for itself when its start tells that the display has no hardware GL. Set in the
// environment, as a user would set it, but kept from the programs it starts. docs/shell.md,
// "Drawing mode".

namespace zumi {

// Whether the user set the switch: the program leaves the drawing mode to the engine then.
bool user_set_compositing_switch();

// At the program's start, from the executable's pre-initialisers, while the program has one
// thread and `environ` is the environment it was given: readies a copy of the environment with
// the switch set. The C library's own start then gives `environ` the given array again.
void ready_compositing_switch();

// From the executable's first initialiser, after the C library's start and before the engine is
// used: puts the readied environment in place of the given one with a single atomic store, which
// any thread that reads the environment at that moment sees whole before or after. Nothing is
// done when `environ` is no longer the given array (something set the environment meanwhile).
void publish_compositing_switch();

// Whether the switch the program set is in its environment.
bool compositing_switch_published();

}  // namespace zumi
