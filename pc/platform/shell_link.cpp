/*
 * Builds a shell link for a target file from its statx metadata and canonical path, and moves
 * links between memory and files. link_to_target examines the target, then walks the canonical
 * path from the root and examines each component to make one ID-list item. The helpers above turn
 * statx times, modes and sizes into the format's FILETIME, MS-DOS time and attribute fields. The
 * writer and reader wrap the byte codec with file I/O, reporting encoder or decoder refusals as
 * kind "format" and system failures as kind "io".
 */
#include "platform/shell_link.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "common/files/atomic_write.hpp"
#include "common/files/text_file.hpp"
#include "platform/display_path.hpp"
#include "platform/os_error.hpp"

namespace zumi::platform {
namespace fs = std::filesystem;

namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kFileTimeEpochOffset = 11644473600;

std::unexpected<ShellLinkError> io_failure(int code) {
    return std::unexpected(ShellLinkError{"io", os_error_text(code)});
}

std::unexpected<ShellLinkError> format_failure(std::string message) {
    return std::unexpected(ShellLinkError{"format", std::move(message)});
}

// Shifts the seconds to the 1601 epoch, scales them to 100-ns ticks and adds the nanoseconds in
// the same unit: a Unix time of 0 with 500 ns gives 11644473600 × 10,000,000 + 5. Times before
// 1601 clamp to 0.
std::uint64_t file_time(const struct statx_timestamp& t) {
    const std::int64_t seconds = t.tv_sec + kFileTimeEpochOffset;
    if (seconds < 0) return 0;
    return static_cast<std::uint64_t>(seconds) * 10'000'000 + t.tv_nsec / 100;
}

// The MS-DOS form as shell items keep it: the date in the low 16 bits, the time in the high;
// zero before 1980 or after 2107.
std::uint32_t dos_time(const struct statx_timestamp& t) {
    const std::time_t seconds = t.tv_sec;
    struct tm utc {};
    // tm_year counts from 1900, so 80 and 207 bound the 7-bit year field. A failed conversion also
    // gives 0, and the seconds are stored halved.
    if (::gmtime_r(&seconds, &utc) == nullptr || utc.tm_year < 80 || utc.tm_year > 207) return 0;
    const std::uint32_t date = ((utc.tm_year - 80) << 9) | ((utc.tm_mon + 1) << 5) | utc.tm_mday;
    const std::uint32_t time = (utc.tm_hour << 11) | (utc.tm_min << 5) | (utc.tm_sec / 2);
    return date | (time << 16);
}

std::uint32_t attributes_of(const struct statx& info) {
    std::uint32_t attributes =
        S_ISDIR(info.stx_mode) ? kFileAttributeDirectory : kFileAttributeArchive;
    // Read-only is set only when the owner, group and other write bits are all clear.
    if ((info.stx_mode & 0222) == 0) attributes |= kFileAttributeReadOnly;
    return attributes;
}

// Metadata of `path`, following links; an errno value on failure.
int examine(const fs::path& path, struct statx& info) {
    // Birth time is requested, but the file system may not supply it, so callers check stx_mask
    // for STATX_BTIME.
    const unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
    return ::statx(AT_FDCWD, path.c_str(), 0, mask, &info) == 0 ? 0 : errno;
}

LinkItem component_item(const fs::path& path, const struct statx& info) {
    // Only the low 32 bits of the size are kept, and the attributes are narrowed to 16 bits.
    return LinkItem{S_ISDIR(info.stx_mode) ? LinkItemKind::folder : LinkItemKind::file,
                    display_form(path.filename()), static_cast<std::uint32_t>(info.stx_size),
                    dos_time(info.stx_mtime), static_cast<std::uint16_t>(attributes_of(info))};
}

}  // namespace

std::expected<ShellLink, ShellLinkError> link_to_target(const fs::path& target) {
    struct statx info {};
    if (int failed = examine(target, info)) return io_failure(failed);
    std::error_code ec;
    const fs::path canonical = fs::canonical(target, ec);
    if (ec) return io_failure(ec.value());

    ShellLink link;
    link.flags = kIsUnicode | kHasLinkTargetIdList | kHasRelativePath | kHasWorkingDir;
    link.file_attributes = attributes_of(info);
    link.creation_time = (info.stx_mask & STATX_BTIME) ? file_time(info.stx_btime) : 0;
    link.access_time = file_time(info.stx_atime);
    link.write_time = file_time(info.stx_mtime);
    link.file_size = static_cast<std::uint32_t>(info.stx_size);
    link.items.resize(2);
    link.items[0].kind = LinkItemKind::computer;
    link.items[1].kind = LinkItemKind::volume;
    link.items[1].name = "/";
    fs::path walked = canonical.root_path();
    // For the target "/" the relative path is empty, so the list holds only the computer and
    // volume items, and the relative path is "./" because the file name is empty.
    for (const fs::path& component : canonical.relative_path()) {
        walked /= component;
        struct statx component_info {};
        // The last component is the target itself, which has already been examined, so its
        // metadata is reused. Each intermediate folder is examined, and any failure aborts the
        // whole link.
        if (walked == canonical) {
            component_info = info;
        } else if (int failed = examine(walked, component_info)) {
            return io_failure(failed);
        }
        link.items.push_back(component_item(walked, component_info));
    }
    link.relative_path = "./" + display_form(canonical.filename());
    return link;
}

std::expected<void, ShellLinkError> write_shell_link(const ShellLink& link, const fs::path& file) {
    auto bytes = encode_shell_link(link);
    // The encoder refuses only over length, so this is the only message it can need.
    if (!bytes) return format_failure("a text of the link is too long");
    if (auto written = replace_file_atomically(file, *bytes); !written) {
        return io_failure(written.error().value());
    }
    return {};
}

std::expected<ShellLink, ShellLinkError> read_shell_link(const fs::path& file) {
    auto bytes = read_file(file, kShellLinkFileMaxBytes);
    if (!bytes) return io_failure(bytes.error().value());
    auto link = decode_shell_link(*bytes);
    if (!link) return format_failure("not a valid shell link");
    return std::move(*link);
}

}  // namespace zumi::platform
