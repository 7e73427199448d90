#pragma once
// Shortcuts: a shell link (shell_link_format.hpp) made for a target file, written to and read
// from a file.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>

#include "platform/shell_link_format.hpp"

namespace zumi::platform {

// A failure of the link writer or reader: its kind ("io" for a failed system operation, with
// the OS error text as its message; "format" for a link the format cannot hold or a file that
// is no valid link) and its message.
struct ShellLinkError {
    std::string kind;
    std::string message;

    // The kind, a colon, then the message: "io:No such file or directory (os error 2)".
    std::string text() const { return kind + ":" + message; }
};

// A link to `target` from the target's metadata and canonical path: flags IsUnicode,
// HasLinkTargetIDList, HasRelativePath and HasWorkingDir; the target's attributes, times and
// size in the header; the ID list of the computer item, the root volume "/", then one item per
// component of the canonical path; relative path "./" + the target's file name; no working
// directory yet. Texts are in display form. Fails with kind "io" when the target cannot be
// examined.
std::expected<ShellLink, ShellLinkError> link_to_target(const std::filesystem::path& target);

// Writes `link` to `file` through a temporary file in the same folder, renamed over `file` once
// complete; every write and the close are checked. The folder is never created: a missing
// folder fails with kind "io".
std::expected<void, ShellLinkError> write_shell_link(const ShellLink& link,
                                                     const std::filesystem::path& file);

// Far above the largest link the format holds for any real path.
inline constexpr std::size_t kShellLinkFileMaxBytes = 1024 * 1024;

// The link in `file`: kind "io" when the file cannot be read, is no regular file or is longer
// than kShellLinkFileMaxBytes, kind "format" when it is no valid link.
std::expected<ShellLink, ShellLinkError> read_shell_link(const std::filesystem::path& file);

}  // namespace zumi::platform
