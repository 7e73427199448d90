#pragma once

// Builds ZIP archives in memory, for test fixtures and the fake store's game archives.
// Entries are written in the order given, each with a local header, its data and a
// central-directory record; no ZIP64, so every size must stay below 4 GiB.

#include <cstdint>
#include <span>
#include <string>

namespace zumi::testkit {

enum class ZipMethod : std::uint16_t { stored = 0, deflated = 8 };

struct ZipEntry {
    std::string name;  // forward slashes; a name ending in "/" is a folder
    std::string data;
    ZipMethod method = ZipMethod::deflated;
    std::uint32_t unix_mode = 0100644;  // file type and permission bits (0100755: executable)
};

// A folder entry ("name/", no data, mode 040755).
ZipEntry zip_folder(std::string name);
// A regular file with the executable bits set (mode 0100755).
ZipEntry zip_executable(std::string name, std::string data, ZipMethod method = ZipMethod::deflated);

// The whole archive. Throws std::length_error when an entry, the entry count or the
// archive outgrows the classic ZIP format.
std::string build_zip(std::span<const ZipEntry> entries);

}  // namespace zumi::testkit
