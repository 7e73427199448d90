#pragma once
// The client's executable in the install folder, which both the installation and the
// uninstallation delete first.

#include <filesystem>

namespace zumi::installer {

// Deletes "Zumi Store.exe" in `dir` when an entry of that name exists. False when it exists and
// cannot be deleted: the client runs from it, or it is no file (a folder is never removed).
bool remove_client_if_present(const std::filesystem::path& dir);

}  // namespace zumi::installer
