#pragma once
// Putting a copy of the running installer beside the client as "uninstall.exe".

#include <expected>
#include <filesystem>
#include <string>

#include "installer/src/engine.hpp"

namespace zumi::installer {

// Copies `own_program` to `uninstaller` through a temporary file in the same folder (flushed,
// executable, renamed over the target), so that the uninstaller is never left half-written;
// the temporary files that an interrupted copy left there are removed first. Nothing is copied
// when both name the same file (same device and inode), whatever the spelling of their paths:
// the program already runs as the uninstaller. A link at the uninstaller's path is not followed
// for that test, so a link to the program is replaced by a real copy. Failure:
// "Copie du désinstalleur impossible ({})." with the OS error text.
std::expected<void, std::string> copy_uninstaller(const std::filesystem::path& own_program,
                                                  const std::filesystem::path& uninstaller);

// Removes the temporary files of interrupted copies beside `uninstaller`
// (".uninstall.exe.zumi-copy-" and six letters or digits; regular files only; any other name
// stays): a killed copy must not keep the install folder from being removed. Failures are ignored:
// an entry that cannot be examined is skipped, and a folder that cannot be read to its end keeps
// what was not reached.
void remove_uninstaller_leftovers(const std::filesystem::path& uninstaller);

}  // namespace zumi::installer
