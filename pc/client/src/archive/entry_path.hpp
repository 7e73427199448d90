#pragma once
// Which path an archive entry's name stands for inside the extraction folder. Names are read
// the Windows way, whatever the platform: "/" and "\" both separate components.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zumi {

// The components of the entry's path below the extraction folder, with "." dropped and ".."
// applied, or nothing when the name is unsafe: it holds a NUL character, starts with a drive
// or a separator, or climbs above the folder at some point.
std::optional<std::vector<std::string>> safe_entry_components(std::string_view name);

// True when the name ends with a separator: the entry is a folder.
bool names_folder(std::string_view name);

}  // namespace zumi
