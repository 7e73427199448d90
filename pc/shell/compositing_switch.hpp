#pragma once
// The engine's own switch for drawing without compositing, WEBKIT_DISABLE_COMPOSITING_MODE, set by
// the program for itself where the user can open no GPU device. Set in the environment, as a user
// would set it, but kept from the programs it starts. docs/shell.md, "Drawing mode".

namespace zumi {

// Whether the user set the switch (any value): the program leaves the drawing mode to the engine
// then.
bool user_set_compositing_switch();

// Adds the switch, "1", to the environment as it stands, and keeps it from the programs started
// from then on. Called once, from the executable's first initialiser: after every library's
// initialiser, before the program's own threads and the engine's first use.
void set_compositing_switch();

// Whether the environment holds the switch the program set.
bool compositing_switch_set();

}  // namespace zumi
