#pragma once
// The environment of the programs this one starts: its own, without the entry it set at its start
// for itself alone (the engine's switch for drawing without compositing, docs/shell.md "Drawing
// mode"), which a program it starts would otherwise take for the user's.

#include <string>
#include <vector>

namespace zumi {

// Keeps `entry` ("NAME=value"), a string of the program's own that it put in the environment with
// putenv, out of the environment of the programs started from now on. The entry is told by its
// string, which the C library never hands out for an entry set any other way: the same name set
// anew, even to the same value, is theirs again.
void keep_from_started_programs(const char* entry);

// `environ` without the entry kept from the programs started: an array ended by a null pointer,
// as posix_spawn takes it, whose strings are environ's own.
std::vector<char*> started_programs_environment();

// The name of the entry kept from the programs started while it is in the environment, for
// launchers that take names to leave out; empty otherwise.
std::string name_kept_from_started_programs();

}  // namespace zumi
