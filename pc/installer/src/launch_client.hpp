#pragma once
// The command "launch": starts the installed client, without arguments, in the install folder,
// with the installer's environment and standard streams, and does not wait for it.

#include <expected>
#include <string>

#include "platform/installer_folders.hpp"

namespace zumi::installer {

// Failure: the OS error text of the failed start ("... (os error 2)" when the client is
// missing).
std::expected<void, std::string> launch_client(const platform::InstallerFolders& folders);

}  // namespace zumi::installer
