#pragma once
// The user's folders that the installer writes into, each derived here and nowhere else.
//
// A profile on the other system always holds a Start Menu programs folder and a Desktop folder;
// a Linux home often holds neither. Resolving either one creates it (with its missing parents)
// unless the folders are built with ProfileFolders::leave_missing, which tests use to reach the
// installer's failure when a folder is missing. Nothing else here creates a folder, apart from
// the private temporary folder.

#include <filesystem>
#include <optional>

#include "common/files/known_folders.hpp"

namespace zumi::platform {

enum class ProfileFolders { create, leave_missing };

class InstallerFolders {
  public:
    explicit InstallerFolders(Environment env = process_environment,
                              ProfileFolders profile = ProfileFolders::create);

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
    std::optional<std::filesystem::path> profile_folder(
        std::optional<std::filesystem::path> folder) const;

    Environment env_;
    ProfileFolders profile_;
};

}  // namespace zumi::platform
