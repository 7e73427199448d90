#pragma once
// Unpacks a ZIP archive into a folder, entry by entry in the order of the central directory.
//
// Safety: entries whose names are unsafe (see entry_path.hpp) are skipped; every path is built
// component by component below the target folder, opening each folder without following links,
// so nothing is ever written outside it; symbolic-link entries become plain files holding the
// link text; a file gets execute bits only from its entry's Unix mode, never set-id or sticky
// bits.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>

namespace zumi {

enum class ExtractFailure {
    corrupted,   // not a ZIP archive, an entry that cannot be opened, or one longer than declared
    disk_error,  // a folder or file cannot be created or written, or an entry's data is bad
};

// Copies entry data through a buffer of this size.
inline constexpr std::size_t kExtractBufferSize = 8192;

// Called after each entry that was created: its number counting from 1, and the entry count.
using EntryDone = std::function<void(std::uint64_t done, std::uint64_t total)>;

// Extracts the archive open at `archive_fd` into the existing folder `target`.
[[nodiscard]] std::expected<void, ExtractFailure> extract_archive(int archive_fd,
                                                    const std::filesystem::path& target,
                                                    const EntryDone& on_entry);

}  // namespace zumi
