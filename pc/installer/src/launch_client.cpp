#include "installer/src/launch_client.hpp"

#include <cerrno>

#include "installer/src/install_paths.hpp"
#include "installer/src/installer_identity.hpp"
#include "platform/os_error.hpp"
#include "platform/process.hpp"

namespace zumi::installer {

std::expected<void, std::string> launch_client(const platform::InstallerFolders& folders) {
    const auto dir = install_dir(folders);
    if (!dir) return std::unexpected(platform::os_error_text(ENOENT));
    auto started = platform::start_program(*dir / client_file_name, *dir);
    if (!started) return std::unexpected(platform::os_error_text(started.error()));
    // Not waited for: the process is handed to a thread that reaps it should it end first.
    return {};
}

}  // namespace zumi::installer
