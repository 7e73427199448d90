#pragma once
// The installation's shortcut step: a link to the client in each shortcut folder, the Desktop
// one only when it is wanted (an unwanted one is deleted). A folder is created only where a
// link is written into it.

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "installer/src/install_paths.hpp"

namespace zumi::installer {

// Treats `shortcuts` in order and stops at the first failure: the link writer's text when the
// client cannot be examined, "Raccourci impossible ({})." when a link file cannot be written.
// Deleting an unwanted Desktop shortcut never fails.
std::expected<void, std::string> write_shortcuts(const std::filesystem::path& dir,
                                                 const std::vector<ShortcutPath>& shortcuts,
                                                 bool desktop);

}  // namespace zumi::installer
