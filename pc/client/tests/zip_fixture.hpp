/*
 * build_zip writes each entry's local header and body into the archive while building its central
 * directory record in a separate string. After the entries it appends the directory and the end
 * records that point back to it. FixtureEntry holds the real values, and its optional fields
 * overwrite single header values so a reader can be fed exact inconsistencies. FixtureOptions does
 * the same for the end of the archive. The put helpers write little-endian integers, the byte
 * order ZIP uses.
 */
#pragma once
// Builds small ZIP archives in memory for the tests, well-formed or damaged on purpose.

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zumi::testing {

struct FixtureEntry {
    std::string name;
    std::string data{};
    std::uint16_t method = 8;  // 0 stored, 8 deflated, anything else written as stored bytes
    std::uint16_t flags = 0;
    std::uint32_t unix_mode = 0;  // written with "made on Unix" when not 0
    bool zip64 = false;           // sizes and offset in a ZIP64 extra field
    // Damage:
    std::optional<std::uint32_t> crc{};            // written instead of the real CRC-32
    std::optional<std::uint64_t> declared_size{};  // written instead of the real size
    std::optional<std::uint64_t> declared_body{};  // compressed size written instead
    std::optional<std::string> compressed{};       // written instead of the real data
    std::optional<std::string> local_name{};       // local header name instead of `name`
    std::optional<std::uint64_t> local_offset{};   // directory's offset instead of the real
    bool bad_local_signature = false;
};

struct FixtureOptions {
    bool zip64_end = false;  // ZIP64 end record and locator before the end record
    bool no_end = false;     // leave the end record out
    std::string comment{};   // archive comment after the end record
    std::optional<std::uint16_t> declared_count{};  // entry count written in the end record
};

namespace detail {
inline void put16(std::string& out, std::uint64_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}
inline void put32(std::string& out, std::uint64_t v) {
    put16(out, v & 0xffff);
    put16(out, (v >> 16) & 0xffff);
}
inline void put64(std::string& out, std::uint64_t v) {
    put32(out, v & 0xffffffff);
    put32(out, v >> 32);
}
// A negative window size makes zlib write raw deflate data without its own header and checksum,
// which is the form ZIP method 8 stores. deflateBound sizes the output so that one Z_FINISH call
// can complete.
inline std::string deflate_raw(const std::string& data) {
    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    std::string out(deflateBound(&z, data.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}
}  // namespace detail

inline std::string build_zip(const std::vector<FixtureEntry>& entries,
                             const FixtureOptions& options = {}) {
    using namespace detail;
    std::string archive;
    std::string directory;
    for (const FixtureEntry& e : entries) {
        // Offset of this entry's local header, taken before it is written. The directory points
        // here unless local_offset overrides it.
        const std::uint64_t offset = archive.size();
        const std::string body =
            e.compressed ? *e.compressed : (e.method == 8 ? deflate_raw(e.data) : e.data);
        // The CRC covers the uncompressed data, so a compressed override still carries the CRC of
        // data.
        const auto crc = e.crc.value_or(static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), e.data.size())));
        const std::uint64_t size = e.declared_size.value_or(e.data.size());
        // With zip64 set, the 32-bit size fields hold 0xffffffff and the real values go into the
        // extra field below.
        const std::uint64_t small_size = e.zip64 ? 0xffffffff : size;
        const std::uint64_t body_size = e.declared_body.value_or(body.size());
        const std::uint64_t small_body = e.zip64 ? 0xffffffff : body_size;
        std::string extra;
        if (e.zip64) {
            // ZIP64 extra field: id 1, then 24 bytes holding the uncompressed size, the compressed
            // size and the local header offset, 8 bytes each. Only the directory record gets it;
            // the local header's extra length stays 0.
            put16(extra, 1);
            put16(extra, 24);
            put64(extra, size);
            put64(extra, body_size);
            put64(extra, e.local_offset.value_or(offset));
        }
        const std::string local_name = e.local_name.value_or(e.name);

        put32(archive, e.bad_local_signature ? 0x04034b51 : 0x04034b50);
        put16(archive, e.zip64 ? 45 : 20);
        put16(archive, e.flags);
        put16(archive, e.method);
        put32(archive, 0);  // time and date
        put32(archive, crc);
        put32(archive, small_body);
        put32(archive, small_size);
        put16(archive, local_name.size());
        put16(archive, 0);
        archive += local_name;
        archive += body;

        put32(directory, 0x02014b50);
        // Version made by: a high byte of 3 marks Unix when a mode is given, and the low byte is
        // 45.
        put16(directory, (e.unix_mode ? 3 << 8 : 0) | 45);
        put16(directory, e.zip64 ? 45 : 20);
        put16(directory, e.flags);
        put16(directory, e.method);
        put32(directory, 0);
        put32(directory, crc);
        put32(directory, small_body);
        put32(directory, small_size);
        put16(directory, e.name.size());
        put16(directory, extra.size());
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        // External attributes carry the Unix mode in their upper 16 bits.
        put32(directory, static_cast<std::uint64_t>(e.unix_mode) << 16);
        put32(directory, e.zip64 ? 0xffffffff : e.local_offset.value_or(offset));
        directory += e.name;
        directory += extra;
    }
    // Worked size: an entry a.txt storing hi with method 0 takes a 30-byte local header, 5 name
    // bytes and 2 data bytes. The directory therefore starts at 37, and its record takes 46 + 5
    // bytes.
    const std::uint64_t directory_offset = archive.size();
    archive += directory;
    const std::uint64_t count = options.declared_count.value_or(entries.size());
    if (options.zip64_end) {
        const std::uint64_t record_offset = archive.size();
        put32(archive, 0x06064b50);
        // Size of the ZIP64 end record counted after this field: 44 bytes for its fixed part.
        put64(archive, 44);
        put16(archive, 45);
        put16(archive, 45);
        put32(archive, 0);
        put32(archive, 0);
        put64(archive, count);
        put64(archive, count);
        put64(archive, directory.size());
        put64(archive, directory_offset);
        // Locator: its signature, the disk holding the record, the record's offset, and one disk
        // in total.
        put32(archive, 0x07064b50);
        put32(archive, 0);
        put64(archive, record_offset);
        put32(archive, 1);
    }
    if (!options.no_end) {
        const bool big = options.zip64_end;
        put32(archive, 0x06054b50);
        put16(archive, 0);
        put16(archive, 0);
        // With a ZIP64 end, the classic record holds all-ones markers, which send a reader on to
        // the ZIP64 values.
        put16(archive, big ? 0xffff : count);
        put16(archive, big ? 0xffff : count);
        put32(archive, big ? 0xffffffff : directory.size());
        put32(archive, big ? 0xffffffff : directory_offset);
        put16(archive, options.comment.size());
        archive += options.comment;
    }
    return archive;
}

}  // namespace zumi::testing
