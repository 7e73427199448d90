/*
 * Answers the page's "info" command with a compact JSON object written by hand from the start
 * arguments, the install folder, the build version and a probe for the client file. install_dir is
 * resolved once here, so "dir" and "installed" describe the same folder.
 */
#include "installer/src/installer_info.hpp"

#include <algorithm>

#include "common/json/writer.hpp"
#include "installer/src/install_paths.hpp"
#include "installer/src/installer_identity.hpp"
#include "platform/display_path.hpp"

namespace zumi::installer {

std::string_view start_mode(std::span<const std::string> arguments) {
    // Each argument must match exactly: "--uninstall=1" or "--UNINSTALL" leave the mode at
    // "install".
    const bool uninstall = std::ranges::any_of(
        arguments, [](const std::string& argument) { return argument == uninstall_switch; });
    return uninstall ? "uninstall" : "install";
}

bool client_installed(const std::optional<std::filesystem::path>& dir) {
    if (!dir) return false;
    std::error_code error;
    // Does not follow a final link. Any probe error, such as denied access, reads as not
    // installed.
    const auto status = std::filesystem::symlink_status(*dir / client_file_name, error);
    return !error && status.type() != std::filesystem::file_type::not_found;
}

std::string installer_info_json(const Engine& engine) {
    const auto dir = install_dir(engine.folders);
    std::string out = "{\"mode\":";
    json::append_string(out, start_mode(engine.arguments));
    out += ",\"dir\":";
    json::append_string(out, dir ? platform::display_form(*dir) : std::string());
    out += ",\"version\":";
    json::append_string(out, version);
    out += ",\"installed\":";
    out += client_installed(dir) ? "true" : "false";
    out += '}';
    return out;
}

}  // namespace zumi::installer
