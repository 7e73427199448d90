/*
 * Probes for the client executable without following links and hands any existing entry to the
 * platform removal. An absent entry, or one that cannot be probed, counts as already removed.
 */
#include "installer/src/program_file.hpp"

#include "installer/src/installer_identity.hpp"
#include "platform/program_file.hpp"

namespace zumi::installer {

bool remove_client_if_present(const std::filesystem::path& dir) {
    const auto client = dir / client_file_name;
    std::error_code error;
    const auto status = std::filesystem::symlink_status(client, error);
    if (error || status.type() == std::filesystem::file_type::not_found) return true;
    return platform::remove_program_file(client).has_value();
}

}  // namespace zumi::installer
