/*
 * Checks build_zip by parsing its output with a small reader of its own. read_zip starts from the
 * end record, walks each central-directory record and follows it to the entry's local header. It
 * inflates deflated data with zlib and checks each entry's size and CRC-32. The tests then compare
 * each entry's name, method, Unix mode and content with what was built, and check that an empty
 * archive holds nothing but the 22-byte end record.
 */
#include "testkit/zip/zip_writer.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zumi::testkit {
namespace {

// Reads a little-endian field of 1 to 4 bytes, starting from the last byte: bytes 0x34 0x12 with
// bytes=2 give 0x1234. at() throws if the field runs past the archive.
std::uint32_t get(const std::string& z, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(z.at(at + i));
    return v;
}

struct ReadEntry {
    std::string name;
    std::string data;
    std::uint16_t method;
    std::uint32_t external;
    std::uint16_t made_by;
};

// A negative window size makes zlib read raw deflate data with no zlib header, which is the form
// ZIP stores. A single Z_FINISH call into a buffer of exactly the expected size must reach the
// stream end.
std::string inflate_raw(const std::string& packed, std::size_t size) {
    std::string out(size, '\0');
    z_stream zs{};
    EXPECT_EQ(inflateInit2(&zs, -MAX_WBITS), Z_OK);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    zs.avail_in = static_cast<uInt>(packed.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&zs, Z_FINISH), Z_STREAM_END);
    inflateEnd(&zs);
    return out;
}

// Walks the central directory from the end record and reads every entry through its
// local header, checking that both headers agree and that the CRC-32 matches.
std::vector<ReadEntry> read_zip(const std::string& z) {
    // Assumes the archive has no trailing comment, so the end record fills the last 22 bytes.
    const std::size_t end = z.size() - 22;
    EXPECT_EQ(get(z, end, 4), 0x06054b50u);
    // End record: +10 holds the total entry count, +12 the directory size and +16 the directory
    // offset.
    const std::uint32_t count = get(z, end + 10, 2);
    std::size_t at = get(z, end + 16, 4);
    // The central directory must run right up to the end record, with no gap.
    EXPECT_EQ(get(z, end + 12, 4), end - at);
    std::vector<ReadEntry> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        EXPECT_EQ(get(z, at, 4), 0x02014b50u);
        const auto method = static_cast<std::uint16_t>(get(z, at + 10, 2));
        const std::uint32_t crc = get(z, at + 16, 4);
        const std::uint32_t packed_size = get(z, at + 20, 4);
        const std::uint32_t size = get(z, at + 24, 4);
        const std::uint32_t name_len = get(z, at + 28, 2);
        // Central record: +4 is version made by, +10 method, +16 CRC, +20 and +24 the packed and
        // plain sizes, +28 the name length, +38 the external attributes and +42 the local header
        // offset.
        const std::uint32_t local = get(z, at + 42, 4);
        ReadEntry e{z.substr(at + 46, name_len),
                    {},
                    method,
                    get(z, at + 38, 4),
                    static_cast<std::uint16_t>(get(z, at + 4, 2))};
        // The local header must repeat the central record's method and CRC at +8 and +14, and the
        // name at +30.
        EXPECT_EQ(get(z, local, 4), 0x04034b50u);
        EXPECT_EQ(get(z, local + 8, 2), method);
        EXPECT_EQ(get(z, local + 14, 4), crc);
        EXPECT_EQ(z.substr(local + 30, get(z, local + 26, 2)), e.name);
        // Data starts after the 30 fixed bytes plus the local name and extra field lengths, which
        // may differ from the central ones.
        const std::string packed =
            z.substr(local + 30 + get(z, local + 26, 2) + get(z, local + 28, 2), packed_size);
        // Method 8 is deflate; any other method is taken as stored bytes.
        e.data = method == 8 ? inflate_raw(packed, size) : packed;
        EXPECT_EQ(e.data.size(), size);
        EXPECT_EQ(crc32(0L, reinterpret_cast<const Bytef*>(e.data.data()),
                        static_cast<uInt>(e.data.size())),
                  crc);
        entries.push_back(std::move(e));
        // Steps over the 46 fixed bytes plus the name, extra field and comment lengths to reach
        // the next central record.
        at += 46 + name_len + get(z, at + 30, 2) + get(z, at + 32, 2);
    }
    return entries;
}

TEST(ZipWriter, EntriesReadBackWithTheirMethodModeAndContent) {
    const std::string big(100000, 'z');
    const std::vector<ZipEntry> entries{
        zip_folder("bin"),
        zip_executable("bin/jeu", "#!/bin/sh\necho ok\n"),
        {"LISEZMOI.txt", "Bonjour é", ZipMethod::stored},
        {"data/big.bin", big},
        {"vide.txt", "", ZipMethod::deflated},
    };
    const std::string zip = build_zip(entries);
    const std::vector<ReadEntry> read = read_zip(zip);
    ASSERT_EQ(read.size(), entries.size());

    struct Expected {
        const char* name;
        std::uint16_t method;
        std::uint32_t mode;
    };
    // The folder comes out as "bin/" and stored, while the empty file keeps the deflate method it
    // was given.
    const Expected table[] = {{"bin/", 0, 040755},
                              {"bin/jeu", 8, 0100755},
                              {"LISEZMOI.txt", 0, 0100644},
                              {"data/big.bin", 8, 0100644},
                              {"vide.txt", 8, 0100644}};
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        EXPECT_EQ(read[i].name, table[i].name);
        EXPECT_EQ(read[i].method, table[i].method);
        // The high 16 bits of the external attributes carry the Unix mode.
        EXPECT_EQ(read[i].external >> 16, table[i].mode);
        EXPECT_EQ(read[i].made_by >> 8, 3) << "made on Unix, so the mode bits count";
        EXPECT_EQ(read[i].data, entries[i].data);
    }
    EXPECT_EQ(read[0].external & 0x10, 0x10u) << "folders carry the DOS folder bit";
    // 100000 repeated bytes deflate to very little, so the whole archive stays under 2000 bytes.
    EXPECT_LT(zip.size(), 2000u) << "the repetitive entry is really deflated";
}

// With no entries the central directory is empty, so read_zip's loop runs zero times.
TEST(ZipWriter, EmptyArchiveIsOnlyTheEndRecord) {
    const std::string zip = build_zip({});
    EXPECT_EQ(zip.size(), 22u);
    EXPECT_TRUE(read_zip(zip).empty());
}

}  // namespace
}  // namespace zumi::testkit
