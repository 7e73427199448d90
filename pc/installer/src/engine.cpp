/*
 * Reads the /proc/self/exe link to name the running program's file and passes on any filesystem
 * error.
 */
#include "installer/src/engine.hpp"

namespace zumi::installer {

std::expected<std::filesystem::path, std::error_code> running_program_file() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::unexpected(error);
    return path;
}

}  // namespace zumi::installer
