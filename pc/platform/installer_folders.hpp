#pragma once
// The user's folders that the installer writes into, each derived here and nowhere else.
//
// A profile on the other system always holds a Start Menu programs folder and a Desktop folder;
// a Linux home often holds neither. Resolving a folder never creates it (the private temporary
// folder apart); `provide_profile_folder` makes one exist where a file is about to be written
// into it, so that looking folders up, or an uninstallation, leaves the home as it was.

#include <filesystem>
#include <optional>

#include "common/files/known_folders.hpp"

namespace zumi::platform {

class InstallerFolders {
  public:
    explicit InstallerFolders(Environment env = process_environment);

    // Local application data: the base of the install folder.
    std::optional<std::filesystem::path> local_app_data() const;
    // Roaming application data: where the registry's key store lives.
    std::optional<std::filesystem::path> roaming_app_data() const;
    // The temporary folder, when local application data cannot be resolved: always the user's
    // private, owner-only folder inside $TMPDIR (when absolute) or /tmp, never a shared one.
    std::optional<std::filesystem::path> temp() const;
    // Roaming application data joined with "Microsoft", "Windows", "Start Menu", "Programs".
    std::optional<std::filesystem::path> start_menu_programs() const;
    // The XDG desktop folder.
    std::optional<std::filesystem::path> desktop() const;

  private:
    Environment env_;
};

// Creates `folder` (the Start Menu programs folder or the desktop) with its missing parents, as
// a profile of the other system always holds it. A failure is ignored: writing into the folder
// then fails, where the caller reports it.
void provide_profile_folder(const std::filesystem::path& folder);

}  // namespace zumi::platform
