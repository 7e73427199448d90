/*
 * Resolves the installer's per-user folders from an injected environment lookup, mostly through
 * the shared known-folder helpers, while provide_profile_folder creates a folder on demand.
 */
#include "platform/installer_folders.hpp"

#include <utility>

namespace zumi::platform {
namespace fs = std::filesystem;

InstallerFolders::InstallerFolders(Environment env) : env_(std::move(env)) {}

std::optional<fs::path> InstallerFolders::local_app_data() const {
    return local_app_data_folder(env_);
}

std::optional<fs::path> InstallerFolders::roaming_app_data() const {
    return roaming_app_data_folder(env_);
}

std::optional<fs::path> InstallerFolders::temp() const {
    const auto variable = env_("TMPDIR");
    // A relative or empty TMPDIR, such as "tmp", is ignored and /tmp is used instead.
    const bool absolute = variable && !variable->empty() && variable->front() == '/';
    return private_temp_folder(absolute ? fs::path(*variable) : fs::path("/tmp"));
}

std::optional<fs::path> InstallerFolders::start_menu_programs() const {
    auto roaming = roaming_app_data();
    if (!roaming) return std::nullopt;
    return *roaming / "Microsoft" / "Windows" / "Start Menu" / "Programs";
}

std::optional<fs::path> InstallerFolders::desktop() const {
    return desktop_folder(env_);
}

void provide_profile_folder(const fs::path& folder) {
    std::error_code ignored;
    // The error-code overload keeps create_directories from throwing.
    fs::create_directories(folder, ignored);
}

}  // namespace zumi::platform
