/*
 * Exercises ZipArchive, which reads an archive's central directory from a file descriptor, and
 * ZipEntryReader, which opens one entry and streams its data. Archives come from build_zip and sit
 * in memory files. read_entry shows the needed order: open the archive, open an entry by directory
 * index, then read until a zero count or an error. Whole-archive faults must fail open with
 * not_zip and leave no entries, while a faulty entry leaves the archive usable and fails with its
 * own ZipError.
 */
#include "client/src/archive/zip_reader.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "client/tests/zip_fixture.hpp"

namespace zumi::zip {
namespace {

using testing::build_zip;
using testing::FixtureEntry;
using testing::FixtureOptions;

// An anonymous in-memory file holding `bytes`.
class MemoryFile {
  public:
    // memfd_create gives a file with no name on disk, so each test owns its bytes and leaves
    // nothing behind; MFD_CLOEXEC keeps the descriptor out of child processes.
    explicit MemoryFile(const std::string& bytes) : fd_(::memfd_create("zip", MFD_CLOEXEC)) {
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    ~MemoryFile() { ::close(fd_); }
    int fd() const { return fd_; }

  private:
    int fd_;
};

// The first error from opening or reading an entry, and whatever data came before it.
struct ReadOutcome {
    ZipError error = ZipError::none;
    std::string data;
};

ReadOutcome read_entry(const ZipArchive& archive, std::size_t index) {
    ZipEntryReader reader;
    ReadOutcome outcome;
    outcome.error = reader.open(archive, index);
    if (outcome.error != ZipError::none) return outcome;
    unsigned char buffer[8192];
    for (;;) {
        std::size_t got = 0;
        outcome.error = reader.read(buffer, got);
        // No error with zero bytes marks the end of the entry. Any error stops the loop but keeps
        // the data read so far.
        if (outcome.error != ZipError::none || got == 0) return outcome;
        outcome.data.append(reinterpret_cast<const char*>(buffer), got);
    }
}

TEST(ZipReader, ReadsStoredAndDeflatedEntriesInDirectoryOrder) {
    const std::string big(100000, 'x');
    const MemoryFile file(build_zip({
        {.name = "readme.txt", .data = "hello", .method = 0},
        {.name = "data/big.bin", .data = big, .unix_mode = 0100755},
        {.name = "empty/", .data = "", .method = 0},
        {.name = "caf\x82.txt", .data = "cp437"},
        {.name = "été.txt", .data = "utf8", .flags = 0x0800},
    }));
    ZipArchive archive;
    ASSERT_EQ(archive.open(file.fd()), ZipError::none);
    const auto& entries = archive.entries();
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].name, "readme.txt");
    // A unix mode is reported only when the entry carries one; otherwise it is 0.
    EXPECT_EQ(entries[1].unix_mode, 0100755u);
    EXPECT_EQ(entries[0].unix_mode, 0u);
    // Without flag 0x0800 the name bytes are read as CP437, which turns "caf\x82" into café; with
    // the flag the name is taken as UTF-8 and kept.
    EXPECT_EQ(entries[3].name, "café.txt");
    EXPECT_EQ(entries[4].name, "été.txt");

    const std::string expected[] = {"hello", big, "", "cp437", "utf8"};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ReadOutcome outcome = read_entry(archive, i);
        EXPECT_EQ(outcome.error, ZipError::none) << entries[i].name;
        EXPECT_EQ(outcome.data, expected[i]) << entries[i].name;
    }
}

TEST(ZipReader, ReadsZip64RecordsAndSkipsTheComment) {
    // Sizes and offsets must come from the ZIP64 records. The comment holds bytes that look like
    // an end record signature and must not be mistaken for one.
    const MemoryFile file(build_zip(
        {
            {.name = "a.txt", .data = "alpha", .zip64 = true},
            {.name = "b.txt", .data = "beta", .method = 0, .zip64 = true},
        },
        {.zip64_end = true, .comment = "PK\x05\x06 not a record"}));
    ZipArchive archive;
    ASSERT_EQ(archive.open(file.fd()), ZipError::none);
    ASSERT_EQ(archive.entries().size(), 2u);
    EXPECT_EQ(read_entry(archive, 0).data, "alpha");
    EXPECT_EQ(read_entry(archive, 1).data, "beta");
}

TEST(ZipReader, OneReaderServesEveryEntry) {
    const MemoryFile file(build_zip({{.name = "a", .data = "one"}, {.name = "b", .data = "two"}}));
    ZipArchive archive;
    ASSERT_EQ(archive.open(file.fd()), ZipError::none);
    ZipEntryReader reader;
    // A two-byte buffer forces several reads per entry, and reopening the same reader for the
    // second entry must drop the first entry's state.
    unsigned char buffer[2];
    std::string seen;
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(reader.open(archive, i), ZipError::none);
        std::size_t got = 0;
        do {
            ASSERT_EQ(reader.read(buffer, got), ZipError::none);
            seen.append(reinterpret_cast<const char*>(buffer), got);
        } while (got > 0);
    }
    EXPECT_EQ(seen, "onetwo");
}

// Turns every character gtest forbids in a test name into '_'.
std::string test_name(std::string what) {
    for (char& c : what) {
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return what;
}

struct ArchiveCase {
    const char* what;
    // A function, so that building the bytes happens inside the test body when the case runs.
    std::function<std::string()> bytes;
    ZipError expected;
};
void PrintTo(const ArchiveCase& c, std::ostream* os) {
    *os << c.what;
}

class BrokenArchive : public ::testing::TestWithParam<ArchiveCase> {};

TEST_P(BrokenArchive, IsRefusedWhenOpened) {
    const MemoryFile file(GetParam().bytes());
    ZipArchive archive;
    EXPECT_EQ(archive.open(file.fd()), GetParam().expected);
    // A failed open must not leave a partial entry list behind.
    EXPECT_TRUE(archive.entries().empty());
}

const std::vector<FixtureEntry> kTwoEntries = {{.name = "a", .data = "alpha"},
                                               {.name = "b", .data = "beta"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenArchive,
    ::testing::Values(
        ArchiveCase{"empty file", [] { return std::string(); }, ZipError::not_zip},
        ArchiveCase{"plain text", [] { return std::string(5000, 'z'); }, ZipError::not_zip},
        ArchiveCase{"no end record", [] { return build_zip(kTwoEntries, {.no_end = true}); },
                    ZipError::not_zip},
        ArchiveCase{"cut inside the directory",
                    [] {
                        std::string zip = build_zip(kTwoEntries);
                        // Dropping the last 30 bytes leaves the directory incomplete.
                        return zip.substr(0, zip.size() - 30);
                    },
                    ZipError::not_zip},
        ArchiveCase{"more entries declared than present",
                    [] { return build_zip(kTwoEntries, {.declared_count = 3}); },
                    ZipError::not_zip},
        ArchiveCase{"directory signature damaged",
                    [] {
                        std::string zip = build_zip(kTwoEntries);
                        // Breaks the first directory entry's signature.
                        zip[zip.find("PK\x01\x02")] = 'Q';
                        return zip;
                    },
                    ZipError::not_zip},
        ArchiveCase{"ZIP64 extra field missing its values",
                    [] {
                        std::string zip = build_zip({{.name = "a", .data = "x", .zip64 = true}});
                        // Rewrites a byte of the ZIP64 extra field so that it no longer holds the
                        // values the entry needs.
                        zip[zip.find(std::string("\x01\x00\x18\x00", 4)) + 2] = 8;
                        return zip;
                    },
                    ZipError::not_zip},
        ArchiveCase{"ZIP64 locator pointing nowhere",
                    [] {
                        std::string zip = build_zip(kTwoEntries, {.zip64_end = true});
                        // Breaking the ZIP64 end record's signature leaves the locator pointing at
                        // no valid record.
                        zip[zip.find("PK\x06\x06")] = 'Q';
                        return zip;
                    },
                    ZipError::not_zip}),
    [](const auto& info) { return test_name(info.param.what); });

struct EntryCase {
    const char* what;
    FixtureEntry entry;
    ZipError expected;  // from opening or reading the entry
};
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.what;
}

class BrokenEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(BrokenEntry, FailsWithItsOwnClass) {
    // The good entry comes first to prove that a broken neighbour spoils neither the archive nor
    // earlier entries.
    const MemoryFile file(build_zip({{.name = "fine", .data = "ok"}, GetParam().entry}));
    ZipArchive archive;
    ASSERT_EQ(archive.open(file.fd()), ZipError::none);
    EXPECT_EQ(read_entry(archive, 0).error, ZipError::none);
    EXPECT_EQ(read_entry(archive, 1).error, GetParam().expected);
}

const std::string kText(50000, 'q');

// Flag 1 and methods 12 and 9 fail as encrypted or unsupported. A local header with the wrong
// signature, another name, an offset of 1 << 20 (1048576, past this small file) or data
// overlapping the directory gives bad_local_header. Stream faults split into crc_mismatch,
// too_long and bad_data; a declared size of 50001 for 50000 bytes, and a deflate stream cut to 20
// bytes, both count as bad_data.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenEntry,
    ::testing::Values(
        EntryCase{"encrypted", {.name = "e", .data = "x", .flags = 1}, ZipError::encrypted},
        EntryCase{"bzip2", {.name = "m", .data = "x", .method = 12}, ZipError::unsupported_method},
        EntryCase{
            "deflate64", {.name = "m", .data = "x", .method = 9}, ZipError::unsupported_method},
        EntryCase{"bad local signature",
                  {.name = "s", .data = "x", .bad_local_signature = true},
                  ZipError::bad_local_header},
        EntryCase{"local name differs",
                  {.name = "good", .data = "x", .local_name = "evil"},
                  ZipError::bad_local_header},
        EntryCase{"local header past the data",
                  {.name = "o", .data = "x", .local_offset = 1 << 20},
                  ZipError::bad_local_header},
        EntryCase{"data runs into the directory",
                  {.name = "d", .data = "x", .method = 0, .declared_body = 200},
                  ZipError::bad_local_header},
        EntryCase{
            "crc mismatch", {.name = "c", .data = kText, .crc = 1234}, ZipError::crc_mismatch},
        EntryCase{"stored crc mismatch",
                  {.name = "c", .data = "abc", .method = 0, .crc = 1},
                  ZipError::crc_mismatch},
        EntryCase{"deflated longer than declared",
                  {.name = "l", .data = kText, .declared_size = 100},
                  ZipError::too_long},
        EntryCase{"stored longer than declared",
                  {.name = "l", .data = "abcdef", .method = 0, .declared_size = 2},
                  ZipError::too_long},
        EntryCase{"deflated shorter than declared",
                  {.name = "s", .data = kText, .declared_size = kText.size() + 1},
                  ZipError::bad_data},
        EntryCase{"damaged deflate data",
                  {.name = "g", .data = "x", .compressed = std::string("\xff\xff\xff\xff", 4)},
                  ZipError::bad_data},
        EntryCase{"deflate stream cut short",
                  {.name = "t",
                   .data = kText,
                   .compressed = testing::detail::deflate_raw(kText).substr(0, 20)},
                  ZipError::bad_data}),
    [](const auto& info) { return test_name(info.param.what); });

}  // namespace
}  // namespace zumi::zip
