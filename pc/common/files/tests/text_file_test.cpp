/*
 * Tests read_file and its wrappers against paths the user may have filled with anything. Each
 * hostile kind must be refused with its own error, regular files and links to them are read up to
 * the limit, and kernel files that report size 0 are still cut off at the limit. Reads go through
 * within_patience, so a read that blocks fails instead of hanging.
 */
#include "common/files/text_file.hpp"

#include <gtest/gtest.h>

#include <string>

#include "common/files/tests/hostile_files.hpp"
#include "common/files/tests/scratch_folder.hpp"

namespace zumi {
namespace {

namespace fs = std::filesystem;
using testing::Hostile;

// Small enough that the kernel file and a sparse file of 17 bytes both exceed it.
constexpr std::size_t kLimit = 16;

// The read, on a thread of its own: a read that blocks fails the test instead of freezing it.
std::expected<std::string, std::error_code> read_within_patience(const fs::path& path,
                                                                 std::size_t limit = kLimit) {
    // The path and limit are captured by value because a timed-out read keeps running on its
    // detached thread after this function returns.
    auto read = testing::within_patience([path, limit] { return read_file(path, limit); });
    if (!read) {
        ADD_FAILURE() << "the read of " << path << " did not end";
        // timed_out makes the caller's error check fail too, next to the ADD_FAILURE message.
        return std::unexpected(std::make_error_code(std::errc::timed_out));
    }
    return std::move(*read);
}

// One file name is replaced for each kind. The errors follow read_file's checks on the opened
// descriptor: the FIFO and /dev/zero are not regular files, the sparse 3 GiB file is over the
// limit by its size, the folder is a directory, and the dangling link fails at open.
TEST(ReadFile, RefusesWhatIsNoSmallRegularFileWithoutWaiting) {
    testing::ScratchFolder scratch;
    struct Case {
        Hostile kind;
        std::errc error;
    };
    const Case cases[] = {
        {Hostile::fifo, std::errc::invalid_argument},
        {Hostile::link_to_device, std::errc::invalid_argument},
        {Hostile::oversized, std::errc::file_too_large},
        {Hostile::folder, std::errc::is_a_directory},
        {Hostile::dangling_link, std::errc::no_such_file_or_directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::hostile_name(c.kind));
        const fs::path path = scratch / "settings.json";
        ASSERT_TRUE(testing::make_hostile(path, c.kind));
        EXPECT_EQ(read_within_patience(path).error(), c.error);
    }
}

TEST(ReadFile, ReadsARegularFileUpToTheLimitAlsoThroughALink) {
    testing::ScratchFolder scratch;
    testing::write_file(scratch / "full.json", std::string(kLimit, '7'));
    testing::write_file(scratch / "empty.json", "");
    // Refused on its reported size alone, one byte over, before any read.
    ASSERT_TRUE(testing::make_sparse_file(scratch / "one-more.json", kLimit + 1));
    // People keep their settings elsewhere and link them in.
    fs::create_symlink(scratch / "full.json", scratch / "linked.json");
    fs::create_symlink("linked.json", scratch / "linked-twice.json");

    EXPECT_EQ(read_within_patience(scratch / "full.json"), std::string(kLimit, '7'));
    EXPECT_EQ(read_within_patience(scratch / "empty.json"), "");
    EXPECT_EQ(read_within_patience(scratch / "linked.json"), std::string(kLimit, '7'));
    EXPECT_EQ(read_within_patience(scratch / "linked-twice.json"), std::string(kLimit, '7'));
    EXPECT_EQ(read_within_patience(scratch / "one-more.json").error(), std::errc::file_too_large);
    EXPECT_EQ(read_within_patience(scratch / "missing.json").error(),
              std::errc::no_such_file_or_directory);
}

TEST(ReadFile, NeverReadsPastTheLimitWhateverTheSizeSays) {
    // The kernel's own files say they are empty and are not: the limit holds during the read,
    // as it does for a file that grows while it is read.
    ASSERT_EQ(fs::file_size("/proc/self/maps"), 0u);
    EXPECT_EQ(read_within_patience("/proc/self/maps").error(), std::errc::file_too_large);
    // With a 1 MiB limit the same file reads whole, so the failure above came from the limit, not
    // from the file.
    auto whole = read_within_patience("/proc/self/maps", 1 << 20);
    ASSERT_TRUE(whole);
    EXPECT_GT(whole->size(), kLimit);
}

// read_utf8_file returns none for invalid UTF-8 where read_file_bytes still returns the raw bytes.
// It also returns none over the limit ("20000\n" is 6 bytes, against 5) and for a missing file.
TEST(ReadUtf8File, Cases) {
    testing::ScratchFolder scratch;
    testing::write_file(scratch / "ok.json", "20000\n");
    testing::write_file(scratch / "latin1.json", "caf\xE9");
    EXPECT_EQ(read_utf8_file(scratch / "ok.json", kLimit), "20000\n");
    EXPECT_EQ(read_utf8_file(scratch / "latin1.json", kLimit), std::nullopt);
    EXPECT_EQ(read_file_bytes(scratch / "latin1.json", kLimit), "caf\xE9");
    EXPECT_EQ(read_utf8_file(scratch / "ok.json", 5), std::nullopt);
    EXPECT_EQ(read_utf8_file(scratch / "missing.json", kLimit), std::nullopt);
}

}  // namespace
}  // namespace zumi
