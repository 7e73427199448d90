#pragma once
// Deleting one program file the way the other system deletes a file: never a folder, never the
// file of a running program, never anything recursively.

#include <expected>
#include <filesystem>
#include <system_error>

namespace zumi::platform {

// Unlinks `file`. Refused, with nothing removed:
// - is_a_directory when it names a folder (a link is removed itself, never followed);
// - text_file_busy when a running program was started from it (running_programs.hpp);
// - no_such_file_or_directory when nothing of that name exists.
// Other failures carry the system's error.
std::expected<void, std::error_code> remove_program_file(const std::filesystem::path& file);

}  // namespace zumi::platform
