/*
 * Writes a ZIP archive in memory for tests. For each entry, build_zip appends a local header, the
 * name and the stored or raw-deflated data, while building the matching central directory record
 * in a second string. The central directory and the end record are appended last. Numbers are
 * little-endian and at most 32 bits, and any size, count or offset too large for its field throws
 * std::length_error instead of being cut.
 */
#include "testkit/zip/zip_writer.hpp"

#include <zlib.h>

#include <limits>
#include <stdexcept>

namespace zumi::testkit {
namespace {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndOfCentralDirectorySignature = 0x06054b50;
constexpr std::uint16_t kVersionNeeded = 20;             // 2.0: deflate, folders
// Made-by host 3 tells readers that the high half of the external attributes holds a Unix mode.
constexpr std::uint16_t kVersionMadeBy = (3 << 8) | 20;  // host 3 = Unix
constexpr std::uint16_t kUtf8NamesFlag = 1 << 11;
constexpr std::uint32_t kDosFolderAttribute = 0x10;
constexpr std::uint16_t kDosTime = 0;                         // 00:00:00
// DOS date fields: years since 1980 from bit 9, the month from bit 5, and the day in the low five
// bits.
constexpr std::uint16_t kDosDate = (44 << 9) | (1 << 5) | 1;  // 2024-01-01

// Little-endian, as ZIP requires: 0x1234 is written as byte 34, then 12.
void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

// Low half first, so 0x12345678 becomes bytes 78 56 34 12.
void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

std::uint32_t checked32(std::size_t v) {
    if (v > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("ZIP entry or archive above 4 GiB");
    return static_cast<std::uint32_t>(v);
}

std::uint16_t checked16(std::size_t v) {
    if (v > std::numeric_limits<std::uint16_t>::max())
        throw std::length_error("ZIP name too long or too many entries");
    return static_cast<std::uint16_t>(v);
}

// Raw deflate stream (no zlib or gzip wrapper), as ZIP method 8 stores it.
std::string deflate_raw(const std::string& data) {
    z_stream zs{};
    // Negative window bits ask zlib for a raw deflate stream with no header or checksum; memory
    // level 8 is zlib's default.
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // deflateBound gives room for the whole output, so a single Z_FINISH call is expected to
    // complete the stream.
    std::string out(deflateBound(&zs, checked32(data.size())), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = checked32(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = checked32(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    // The output is trimmed to the real compressed size, and the stream state is freed before the
    // result is checked, so it is freed on failure too.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) throw std::runtime_error("deflate failed");
    return out;
}

struct Written {
    std::uint32_t crc;
    std::uint32_t compressed_size;
    std::uint32_t size;
    // Position of this entry's local header within the archive.
    std::uint32_t offset;
};

// Fields shared by the local header and the central record, from "version needed" on.
void put_common_fields(std::string& out, const ZipEntry& e, const Written& w) {
    put16(out, kVersionNeeded);
    put16(out, kUtf8NamesFlag);
    put16(out, static_cast<std::uint16_t>(e.method));
    put16(out, kDosTime);
    put16(out, kDosDate);
    put32(out, w.crc);
    put32(out, w.compressed_size);
    put32(out, w.size);
    // The name itself is appended by the caller, right after these fields.
    put16(out, checked16(e.name.size()));
    put16(out, 0);  // extra field length
}

}  // namespace

ZipEntry zip_folder(std::string name) {
    // A trailing slash marks a folder; an empty name becomes "/".
    if (name.empty() || name.back() != '/') name.push_back('/');
    // Octal 040755 is a directory with rwxr-xr-x rights; the 0100755 below is a regular file with
    // the same rights.
    return ZipEntry{std::move(name), {}, ZipMethod::stored, 040755};
}

ZipEntry zip_executable(std::string name, std::string data, ZipMethod method) {
    return ZipEntry{std::move(name), std::move(data), method, 0100755};
}

std::string build_zip(std::span<const ZipEntry> entries) {
    std::string out;
    std::string central;
    for (const ZipEntry& e : entries) {
        // Stored entries keep their bytes unchanged.
        const std::string packed = e.method == ZipMethod::deflated ? deflate_raw(e.data) : e.data;
        const Written w{
            static_cast<std::uint32_t>(
                crc32(0L, reinterpret_cast<const Bytef*>(e.data.data()), checked32(e.data.size()))),
            checked32(packed.size()), checked32(e.data.size()), checked32(out.size())};

        put32(out, kLocalHeaderSignature);
        put_common_fields(out, e, w);
        out += e.name;
        out += packed;

        put32(central, kCentralHeaderSignature);
        put16(central, kVersionMadeBy);
        put_common_fields(central, e, w);
        put16(central, 0);  // comment length
        put16(central, 0);  // disk number
        put16(central, 0);  // internal attributes
        const bool folder = !e.name.empty() && e.name.back() == '/';
        // The Unix mode goes in the high 16 bits and DOS attributes in the low ones. For example,
        // a folder gets 040755 shifted up, plus the DOS folder bit.
        put32(central, (e.unix_mode << 16) | (folder ? kDosFolderAttribute : 0));
        put32(central, w.offset);
        central += e.name;
    }
    const std::uint32_t central_offset = checked32(out.size());
    out += central;
    // The end record gives the entry count twice, for this disk and in total, which are equal in a
    // single-disk archive.
    put32(out, kEndOfCentralDirectorySignature);
    put16(out, 0);  // this disk
    put16(out, 0);  // disk with the central directory
    put16(out, checked16(entries.size()));
    put16(out, checked16(entries.size()));
    put32(out, checked32(central.size()));
    put32(out, central_offset);
    put16(out, 0);  // comment length
    // Checks that the whole archive still fits 32-bit sizes; the returned value is not needed.
    checked32(out.size());
    return out;
}

}  // namespace zumi::testkit
