/*
 * Exercises persist_settings_file and write_file_atomically inside scratch folders: each case
 * checks the resulting contents and, through names_in, that no temporary file is left beside the
 * target.
 */
#include "common/files/atomic_write.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>
#include <string>

#include "common/files/tests/scratch_folder.hpp"

namespace zumi {
namespace {

namespace fs = std::filesystem;
using testing::file_contents;
using testing::names_in;
using testing::ScratchFolder;
using testing::write_file;

mode_t mode_of(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    // Keeps the permission and special bits; a failed stat leaves the zeroed mode.
    return info.st_mode & 07777;
}

TEST(PersistSettingsFile, WritesExactlyTheContents) {
    struct Case {
        const char* name;
        std::string relative;
        std::optional<std::string> before;
        std::string contents;
    };
    const Case cases[] = {
        {"new file", "download-limit.json", std::nullopt, "20000"},
        {"missing folders created", "a/b/c/close-to-tray.json", std::nullopt, "false"},
        {"replaces longer file", "close-to-tray.json", "false and more", "true"},
        {"empty contents", "game-folders.json", "[\"/games\"]", ""},
        {"binary bytes", "data.bin", std::nullopt, std::string("\0\xff\r\n", 4)},
    };
    // Each case gets a fresh scratch folder, so earlier targets cannot interfere.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        fs::path target = scratch / c.relative;
        if (c.before) write_file(target, *c.before);
        ASSERT_TRUE(persist_settings_file(target, c.contents).has_value());
        EXPECT_EQ(file_contents(target), c.contents);
        // Only the target may remain in its folder; a leftover ".<name>.tmp-..." file fails this
        // check.
        EXPECT_EQ(names_in(target.parent_path()), std::set<std::string>{target.filename()});
    }
}

TEST(PersistSettingsFile, LargeContentsWrittenWhole) {
    ScratchFolder scratch;
    // 3 << 20 bytes is 3 MiB, which must come back byte for byte.
    std::string big(3 << 20, 'x');
    ASSERT_TRUE(persist_settings_file(scratch / "big.json", big).has_value());
    EXPECT_EQ(file_contents(scratch / "big.json"), big);
}

TEST(PersistSettingsFile, FailureLeavesTargetAndNoTemporaryFile) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& target)> arrange;
    };
    const Case cases[] = {
        {"target is a folder",
         [](const fs::path& target) { fs::create_directories(target / "inside"); }},
        {"target is an empty folder", [](const fs::path& target) { fs::create_directory(target); }},
        {"target is read-only",
         [](const fs::path& target) {
             write_file(target, "old");
             // Mode 0440 has no write bit at all, so check_replaceable refuses with
             // permission_denied after the temporary file was written.
             fs::permissions(target, fs::perms::owner_read | fs::perms::group_read);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        fs::path target = scratch / "close-to-tray.json";
        c.arrange(target);
        auto before = names_in(scratch.path());
        auto old_contents = file_contents(target);
        EXPECT_FALSE(persist_settings_file(target, "true").has_value());
        // The temporary file must be gone and the target left as it was.
        EXPECT_EQ(names_in(scratch.path()), before);
        EXPECT_EQ(file_contents(target), old_contents);
    }
}

TEST(PersistSettingsFile, FailsWithoutUsablePath) {
    ScratchFolder scratch;
    write_file(scratch / "not-a-folder", "x");
    EXPECT_FALSE(persist_settings_file(std::nullopt, "1").has_value());
    // No parent folder gives invalid_argument.
    EXPECT_FALSE(persist_settings_file(fs::path("download-limit.json"), "1").has_value());
    // create_directories fails because a file stands where the folder should be.
    EXPECT_FALSE(persist_settings_file(scratch / "not-a-folder" / "x.json", "1").has_value());
    EXPECT_EQ(names_in(scratch.path()), std::set<std::string>{"not-a-folder"});
}

// A write that fails half-way (here: the file size limit, which binds root too).
TEST(PersistSettingsFile, FailedWriteRemovesTemporaryFile) {
    ScratchFolder scratch;
    fs::path target = scratch / "game-folders.json";
    write_file(target, "[]");
    // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending the
    // test process.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // 16 bytes: the 64-byte contents can store at most 16 bytes before a write fails.
    small.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &small);
    auto result = persist_settings_file(target, std::string(64, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(file_contents(target), "[]");
    EXPECT_EQ(names_in(scratch.path()), std::set<std::string>{"game-folders.json"});
}

TEST(WriteFileAtomically, Permissions) {
    ScratchFolder scratch;
    // A umask of 022 turns the ordinary file's 0666 into 0644.
    mode_t old_umask = ::umask(022);
    ASSERT_TRUE(write_file_atomically(scratch / "plain" / "a.json", "{}").has_value());
    ASSERT_TRUE(
        write_file_atomically(scratch / "secret" / "session.json", "{}", FileAccess::owner_only)
            .has_value());
    fs::create_directory(scratch / "open");  // an existing folder others may read
    // owner_only narrows this existing 0755 folder to 0700 instead of refusing it.
    fs::permissions(scratch / "open", fs::perms(0755));
    ASSERT_TRUE(
        write_file_atomically(scratch / "open" / "session.json", "{}", FileAccess::owner_only)
            .has_value());
    ::umask(old_umask);
    EXPECT_EQ(mode_of(scratch / "plain" / "a.json"), 0644u);
    EXPECT_EQ(mode_of(scratch / "secret" / "session.json"), 0600u);
    EXPECT_EQ(mode_of(scratch / "secret"), 0700u);
    EXPECT_EQ(mode_of(scratch / "open" / "session.json"), 0600u);
    EXPECT_EQ(mode_of(scratch / "open"), 0700u);
}

}  // namespace
}  // namespace zumi
