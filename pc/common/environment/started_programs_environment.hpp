#pragma once
// The environment of the programs this one starts: its own, without the entry it set at its start
// for itself alone (the engine's switch for drawing without compositing, docs/shell.md "Drawing
// mode"), which a program it starts would otherwise take for the user's.

#include <vector>

namespace zumi {

// Keeps `entry`, an entry of `environ` ("NAME=value"), out of the environment of the programs
// started from now on. A later entry of the same name, set anew, is theirs again.
void keep_from_started_programs(const char* entry);

// `environ` without the entry kept from the programs started: an array ended by a null pointer,
// as posix_spawn takes it, whose strings are environ's own.
std::vector<char*> started_programs_environment();

}  // namespace zumi
