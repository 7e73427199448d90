#pragma once
// Shell link files (MS-SHLLINK), the shortcuts of the other system's desktop: the bytes of a
// link, and back.
//
// What is written: the 76-byte header; a target ID list of the computer item, a volume item,
// then one file-entry item per path component (Unicode names); the string data (each as its
// UTF-16 unit count and units); a terminal extra-data block. The decoder reads that form and
// also links that carry a LinkInfo structure, further strings or extra-data blocks (skipped);
// it refuses anything cut short, inconsistent or not Unicode.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zumi::platform {

// Link flags.
inline constexpr std::uint32_t kHasLinkTargetIdList = 0x01;
inline constexpr std::uint32_t kHasLinkInfo = 0x02;
inline constexpr std::uint32_t kHasName = 0x04;
inline constexpr std::uint32_t kHasRelativePath = 0x08;
inline constexpr std::uint32_t kHasWorkingDir = 0x10;
inline constexpr std::uint32_t kHasArguments = 0x20;
inline constexpr std::uint32_t kHasIconLocation = 0x40;
inline constexpr std::uint32_t kIsUnicode = 0x80;

// File attributes.
inline constexpr std::uint32_t kFileAttributeReadOnly = 0x01;
inline constexpr std::uint32_t kFileAttributeDirectory = 0x10;
inline constexpr std::uint32_t kFileAttributeArchive = 0x20;

inline constexpr std::uint32_t kShowNormal = 1;

enum class LinkItemKind { computer, volume, folder, file };

// One item of the target ID list. Name, size, time and attributes belong to volume (name only),
// folder and file items.
struct LinkItem {
    LinkItemKind kind = LinkItemKind::computer;
    std::string name;  // UTF-8
    std::uint32_t file_size = 0;
    std::uint32_t write_time = 0;  // MS-DOS date (low 16 bits) and time (high 16 bits)
    std::uint16_t attributes = 0;

    bool operator==(const LinkItem&) const = default;
};

struct ShellLink {
    std::uint32_t flags = 0;
    std::uint32_t file_attributes = 0;
    std::uint64_t creation_time = 0;  // FILETIME: 100-ns intervals since 1601-01-01 UTC
    std::uint64_t access_time = 0;
    std::uint64_t write_time = 0;
    std::uint32_t file_size = 0;  // low 32 bits of the target's size
    std::uint32_t show_command = kShowNormal;
    std::vector<LinkItem> items;  // present with kHasLinkTargetIdList
    // UTF-8; each present with its flag.
    std::string name;
    std::string relative_path;
    std::string working_dir;
    std::string arguments;
    std::string icon_location;

    bool operator==(const ShellLink&) const = default;
};

// The link's bytes; none when a text is longer than the format holds (65,535 UTF-16 units, or
// an item name too long for its item).
std::optional<std::string> encode_shell_link(const ShellLink& link);
std::optional<ShellLink> decode_shell_link(std::string_view bytes);

}  // namespace zumi::platform
