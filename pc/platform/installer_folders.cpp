#include "platform/installer_folders.hpp"

#include <utility>

namespace zumi::platform {
namespace fs = std::filesystem;

InstallerFolders::InstallerFolders(Environment env, ProfileFolders profile)
    : env_(std::move(env)), profile_(profile) {}

std::optional<fs::path> InstallerFolders::local_app_data() const {
    return local_app_data_folder(env_);
}

std::optional<fs::path> InstallerFolders::roaming_app_data() const {
    return roaming_app_data_folder(env_);
}

std::optional<fs::path> InstallerFolders::temp() const {
    const auto variable = env_("TMPDIR");
    const bool absolute = variable && !variable->empty() && variable->front() == '/';
    return private_temp_folder(absolute ? fs::path(*variable) : fs::path("/tmp"));
}

std::optional<fs::path> InstallerFolders::start_menu_programs() const {
    auto roaming = roaming_app_data();
    if (!roaming) return std::nullopt;
    return profile_folder(*roaming / "Microsoft" / "Windows" / "Start Menu" / "Programs");
}

std::optional<fs::path> InstallerFolders::desktop() const {
    return profile_folder(desktop_folder(env_));
}

// A folder that every profile holds is made to exist. Failing to create it is no failure here:
// writing into it fails later, where the installer reports it.
std::optional<fs::path> InstallerFolders::profile_folder(std::optional<fs::path> folder) const {
    if (folder && profile_ == ProfileFolders::create) {
        std::error_code ignored;
        fs::create_directories(*folder, ignored);
    }
    return folder;
}

}  // namespace zumi::platform
