#pragma once
// Writing a program file so that it survives a crash whole or not at all: written under another
// name, flushed to the disk, closed with the close checked, renamed, and the folder synced.

#include <sys/types.h>

#include <expected>
#include <filesystem>
#include <system_error>

#include "common/files/unique_fd.hpp"

namespace zumi::installer {

inline constexpr mode_t program_file_mode = 0755;

// Opens `path` for writing, mode 0755, without following a link at the path; a file left
// there is emptied and reused.
std::expected<UniqueFd, std::error_code> open_program_file(const std::filesystem::path& path);

// Flushes the file to the disk, then closes it; the first failure is the error.
std::expected<void, std::error_code> flush_and_close(UniqueFd& file);

// Renames `from` over `to`, then syncs their folder so that the rename itself is durable.
std::expected<void, std::error_code> rename_durably(const std::filesystem::path& from,
                                                    const std::filesystem::path& to);

}  // namespace zumi::installer
