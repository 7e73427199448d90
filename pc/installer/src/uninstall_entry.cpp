/*
 * Writes and deletes the per-user uninstall key through a KeyStore. The values come from a table
 * and are written in order, stopping at the first failed write. Paths come from the install
 * folder. The size adds the uninstaller's size, read from disk, to the payload size passed in.
 */
#include "installer/src/uninstall_entry.hpp"

#include <cerrno>

#include "installer/src/installer_identity.hpp"
#include "platform/display_path.hpp"
#include "platform/os_error.hpp"
#include "platform/registry_tree.hpp"

namespace zumi::installer {

std::string uninstall_command_line(const std::filesystem::path& uninstaller) {
    // The quotes keep the path as one argument, since the folder name "Zumi Store" contains a
    // space.
    return "\"" + platform::display_form(uninstaller) + "\" " + std::string(uninstall_switch);
}

std::uint32_t estimated_size(std::uint64_t uninstaller_bytes, std::uint64_t payload_size) {
    // Example: 300000 uninstaller bytes plus 5000000 payload bytes give 5300000, and shifting
    // right by 10 gives 5175 KiB (5175.78 rounded down).
    return static_cast<std::uint32_t>((uninstaller_bytes + payload_size) >> 10);
}

namespace {

std::uint64_t file_size_or_zero(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // A missing or unreadable uninstaller counts as 0 bytes, so the size falls back to the payload
    // alone instead of failing.
    return error ? 0 : size;
}

}  // namespace

std::expected<void, std::string> write_uninstall_entry(const std::optional<platform::KeyStore>& store,
                                                       const std::filesystem::path& dir,
                                                       std::uint64_t payload_size) {
    // A missing key store is reported with the same text as a missing file.
    if (!store) return std::unexpected(platform::os_error_text(ENOENT));
    auto key = store->create_key(uninstall_key_path);
    if (!key) return std::unexpected(platform::os_error_text(key.error()));

    const auto uninstaller = dir / uninstaller_file_name;
    const std::string command = uninstall_command_line(uninstaller);
    const std::string product(client_product_name);
    struct Value {
        std::string_view name;
        std::uint32_t type;
        std::string data;
    };
    // UninstallString and QuietUninstallString share one command line. NoModify and NoRepair set
    // to 1 hide those actions in the system's program list.
    const Value values[] = {
        {"DisplayName", platform::kRegSz, platform::reg_sz_data(product)},
        {"DisplayVersion", platform::kRegSz, platform::reg_sz_data(version)},
        {"Publisher", platform::kRegSz, platform::reg_sz_data(product)},
        {"DisplayIcon", platform::kRegSz,
         platform::reg_sz_data(platform::display_form(dir / client_file_name))},
        {"InstallLocation", platform::kRegSz, platform::reg_sz_data(platform::display_form(dir))},
        {"UninstallString", platform::kRegSz, platform::reg_sz_data(command)},
        {"QuietUninstallString", platform::kRegSz, platform::reg_sz_data(command)},
        {"NoModify", platform::kRegDword, platform::reg_dword_data(1)},
        {"NoRepair", platform::kRegDword, platform::reg_dword_data(1)},
        {"EstimatedSize", platform::kRegDword,
         platform::reg_dword_data(estimated_size(file_size_or_zero(uninstaller), payload_size))},
    };
    for (const auto& value : values) {
        if (auto set = key->set_value(value.name, value.type, value.data); !set) {
            return std::unexpected(platform::os_error_text(set.error()));
        }
    }
    return {};
}

void delete_uninstall_entry(const std::optional<platform::KeyStore>& store) {
    // The result is discarded, so a missing key or a failed delete goes unnoticed.
    if (store) (void)store->delete_tree(uninstall_key_path);
}

}  // namespace zumi::installer
