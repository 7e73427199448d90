#pragma once
// Whole reads and writes on a file descriptor: short transfers are continued and calls
// interrupted by a signal are repeated, so callers see only success or the system's error.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace zumi {

// The system's error for the failed call that set errno.
std::error_code last_system_error();

// Writes every byte of `bytes`.
std::expected<void, std::error_code> write_all(int fd, std::string_view bytes);

// Reads until `buffer` is full or the end of the file; gives the number of bytes read.
std::expected<std::size_t, std::error_code> read_full(int fd, std::span<char> buffer);

// Reads at `offset`, leaving the file position alone, until `buffer` is full or the end of the
// file; gives the number of bytes read.
std::expected<std::size_t, std::error_code> pread_full(int fd, std::span<char> buffer,
                                                       std::uint64_t offset);

// Reads from the current position to the end of the file, never more than `limit` bytes: when
// more follow (the file may grow while it is read), the read stops there with file_too_large.
std::expected<std::string, std::error_code> read_to_end(int fd, std::size_t limit);

}  // namespace zumi
