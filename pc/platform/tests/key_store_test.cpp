/*
 * Tests a per-user registry store kept in one file: typed value encodings, case-insensitive names,
 * creating and deleting keys, and refusing damaged, hostile or overfull files and failing writes
 * without changing the file. Each KeyStoreTest gets a fresh scratch folder whose store path
 * follows the roaming layout checked in the last test. Handles from create_key write straight to
 * the file, so a later read_key, a raw read of the file or a second process sees their values. The
 * forked writers and the file-size limit check that writers take turns and that a failed write
 * keeps what was written before it.
 */
#include "platform/key_store.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "common/files/tests/hostile_files.hpp"
#include "platform/tests/program_fixture.hpp"

namespace zumi::platform {
namespace {
namespace fs = std::filesystem;
using test::read_text;
using test::ScratchFolder;
using test::write_file;

// The spelling created first; later spellings in another case reach the same key without renaming
// it.
constexpr std::string_view kUninstallKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZumiStore";

class KeyStoreTest : public ::testing::Test {
  protected:
    ScratchFolder scratch;
    // Uses the same roaming/zumi-registry/current-user layout that current_user_key_store builds,
    // and is removed with the scratch folder after each test.
    KeyStore store{scratch / "roaming" / "zumi-registry" / "current-user"};

    // Reads a key that must exist: an error and an empty optional both fail the test. An empty
    // RegistryKey is returned then, so the caller's own checks fail instead of dereferencing
    // nothing.
    RegistryKey key(std::string_view path) {
        auto read = store.read_key(path);
        EXPECT_TRUE(read);
        EXPECT_TRUE(read && *read);
        return read && *read ? **read : RegistryKey{};
    }
};

TEST(RegistryData, TypedValueBytes) {
    // Strings are UTF-16LE with a terminating zero unit: ten characters give 20 bytes, plus 2
    // makes 22.
    EXPECT_EQ(reg_sz_data("Zumi Store"), std::string("Z\0u\0m\0i\0 \0S\0t\0o\0r\0e\0\0\0", 22));
    // An empty string still holds the two-byte terminator.
    EXPECT_EQ(reg_sz_data(""), std::string(2, '\0'));
    // A two-byte UTF-8 character becomes one 16-bit unit and a four-byte one becomes a pair of
    // units.
    EXPECT_EQ(reg_sz_data("é\xF0\x9F\x8E\xAE"), std::string("\xE9\0\x3C\xD8\xAE\xDF\0\0", 8));
    // An ill-formed byte is not dropped: it becomes the replacement character U+FFFD.
    EXPECT_EQ(reg_sz_data("a\xFF"), std::string("a\0\xFD\xFF\0\0", 6));
    EXPECT_EQ(reg_dword_data(1), std::string("\1\0\0\0", 4));
    // DWORDs are four bytes little-endian: 31430 is 0x7AC6, written C6 7A 00 00.
    EXPECT_EQ(reg_dword_data(31430), std::string("\xC6\x7A\0\0", 4));
}

TEST(RegistryNames, MatchIgnoringCase) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"DisplayName", "displayname", true},
        {"ZUMISTORE", "ZumiStore", true},
        {"Éditeur", "éditeur", true},
        {"ZumiStore", "ZumiStore ", false},
        {"", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        // Folding covers letters beyond ASCII, while a trailing space keeps two names apart.
        EXPECT_EQ(fold_registry_name(c.a) == fold_registry_name(c.b), c.same);
    }
}

TEST_F(KeyStoreTest, CreatesKeysAndSetsValuesKeepingTheFirstCase) {
    auto handle = store.create_key(kUninstallKey);
    ASSERT_TRUE(handle);
    ASSERT_TRUE(handle->set_value("DisplayName", kRegSz, reg_sz_data("Zumi")));
    ASSERT_TRUE(handle->set_value("NoModify", kRegDword, reg_dword_data(1)));
    // Another spelling of the same names reaches the same key and value.
    auto again =
        store.create_key("SOFTWARE\\microsoft\\Windows\\CurrentVersion\\Uninstall\\zumistore");
    ASSERT_TRUE(again);
    ASSERT_TRUE(again->set_value("DISPLAYNAME", kRegSz, reg_sz_data("Zumi Store")));

    // The overwrite changed the data but kept the name as first written and the value in its first
    // position.
    const RegistryKey written = key(kUninstallKey);
    EXPECT_EQ(written.name, "ZumiStore");
    ASSERT_EQ(written.values.size(), 2u);
    EXPECT_EQ(written.values[0].name, "DisplayName");
    EXPECT_EQ(written.values[0].type, kRegSz);
    EXPECT_EQ(written.values[0].data, reg_sz_data("Zumi Store"));
    EXPECT_EQ(written.values[1].name, "NoModify");
    EXPECT_EQ(written.values[1].data, reg_dword_data(1));
    // Each path component is a key of its own, found here through a lowercase spelling.
    EXPECT_EQ(key("software").subkeys.at(0).name, "Microsoft");

    // The store is private to the user.
    EXPECT_EQ(fs::status(store.file().parent_path()).permissions(), fs::perms::owner_all);
    // The folder is 0700 and the file 0600.
    EXPECT_EQ(fs::status(store.file()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(KeyStoreTest, RefusesInvalidNames) {
    // An empty component, a leading or trailing backslash, and a byte that is not UTF-8 each make
    // a path invalid.
    for (std::string_view path : {"a\\\\b", "\\a", "a\\", "bad\xFF"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(store.create_key(path).error(), std::errc::invalid_argument);
    }
    // A single name of 256 characters is refused as well.
    EXPECT_EQ(store.create_key(std::string(256, 'k')).error(), std::errc::invalid_argument);
    auto handle = store.create_key("Key");
    ASSERT_TRUE(handle);
    // Value names are checked like key names.
    EXPECT_EQ(handle->set_value("bad\xFF", kRegSz, "").error(), std::errc::invalid_argument);
}

TEST_F(KeyStoreTest, DeletesAWholeTree) {
    ASSERT_TRUE(store.create_key("Software\\Zumi\\Deep\\Deeper"));
    auto kept = store.create_key("Software\\Other");
    ASSERT_TRUE(kept && kept->set_value("Stays", kRegDword, reg_dword_data(7)));
    auto zumi = store.create_key("Software\\Zumi");
    ASSERT_TRUE(zumi && zumi->set_value("Goes", kRegDword, reg_dword_data(1)));

    // Deletion matches names ignoring case and removes every subkey below, leaving the sibling and
    // its value.
    EXPECT_TRUE(store.delete_tree("software\\ZUMI"));
    EXPECT_EQ(store.read_key("Software\\Zumi\\Deep").value(), std::nullopt);
    EXPECT_EQ(key("Software\\Other").values.size(), 1u);
    // A key deleted while open takes no more values.
    EXPECT_EQ(zumi->set_value("Goes", kRegDword, "").error(), std::errc::no_such_file_or_directory);

    // Deleting the same tree again, or a path never created, reports the key as missing; an empty
    // path is invalid rather than missing.
    EXPECT_EQ(store.delete_tree("Software\\Zumi").error(), std::errc::no_such_file_or_directory);
    EXPECT_EQ(store.delete_tree("Nothing\\Here").error(), std::errc::no_such_file_or_directory);
    EXPECT_EQ(store.delete_tree("").error(), std::errc::invalid_argument);
}

// The damaged forms are one byte short, one byte extra, text that was never a store, and an empty
// file.
TEST_F(KeyStoreTest, ADamagedStoreIsAnErrorAndStaysAsItIs) {
    ASSERT_TRUE(store.create_key("Software"));
    const std::string good = read_text(store.file());
    for (const std::string& damaged :
         {good.substr(0, good.size() - 1), good + "x", std::string("not a store"), std::string()}) {
        write_file(store.file(), damaged);
        // Every operation reports EUCLEAN, and none repairs or rewrites the file, as the
        // byte-for-byte check after them shows.
        EXPECT_EQ(store.create_key("Software\\New").error(), std::errc(EUCLEAN));
        EXPECT_EQ(store.read_key("Software").error(), std::errc(EUCLEAN));
        EXPECT_EQ(store.delete_tree("Software").error(), std::errc(EUCLEAN));
        EXPECT_EQ(read_text(store.file()), damaged);
    }
}

// A fifo, a link to a device, an oversized file and a folder each stand where the store file
// belongs.
TEST_F(KeyStoreTest, AStoreThatIsNoSmallFileIsAnErrorAndStaysAsItIs) {
    for (zumi::testing::Hostile kind :
         {zumi::testing::Hostile::fifo, zumi::testing::Hostile::link_to_device,
          zumi::testing::Hostile::oversized, zumi::testing::Hostile::folder}) {
        SCOPED_TRACE(zumi::testing::hostile_name(kind));
        ASSERT_TRUE(zumi::testing::make_hostile(store.file(), kind));
        const auto before = zumi::testing::entry_at(store.file());
        // Run with a time bound, since opening a fifo for reading can block; the call must both
        // return and fail, so hanging and succeeding are both test failures.
        auto created = zumi::testing::within_patience(
            [file = store.file()] { return KeyStore(file).create_key("Software").has_value(); });
        ASSERT_EQ(created, std::optional(false));
        EXPECT_FALSE(store.read_key("Software"));
        // The entry itself is unchanged, not only its contents.
        EXPECT_EQ(zumi::testing::entry_at(store.file()), before);
    }
}

TEST_F(KeyStoreTest, AChangeThatWouldOverfillTheStoreIsRefused) {
    auto key = store.create_key("Software");
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->set_value("Small", kRegSz, "x"));
    const std::string before = read_text(store.file());
    // The value alone holds kKeyStoreMaxBytes bytes, so with the rest of the store it passes the
    // cap; the refusal leaves the file byte-for-byte as before.
    EXPECT_EQ(key->set_value("Big", kRegSz, std::string(kKeyStoreMaxBytes, 'x')).error(),
              std::errc::file_too_large);
    EXPECT_EQ(read_text(store.file()), before);
}

TEST_F(KeyStoreTest, DecoderRefusesWhatTheEncoderWouldNotWrite) {
    RegistryKey root;
    root.subkeys.push_back({"Software", {{"A", kRegSz, "x"}}, {}});
    // The plain tree round-trips, so each failure below comes from the one change made to its
    // copy.
    ASSERT_TRUE(decode_registry(encode_registry(root)));

    RegistryKey duplicate_values = root;
    // Names differing only in case count as duplicates, for values and for keys alike.
    duplicate_values.subkeys[0].values.push_back({"a", kRegDword, "1234"});
    RegistryKey duplicate_keys = root;
    duplicate_keys.subkeys.push_back({"SOFTWARE", {}, {}});
    RegistryKey named_root = root;
    // The root must be unnamed, and no name may hold a backslash, the path separator.
    named_root.name = "Root";
    RegistryKey backslash = root;
    backslash.subkeys[0].name = "Soft\\ware";
    RegistryKey too_deep;
    RegistryKey* deepest = &too_deep;
    // Builds a chain of 513 nested keys, each step moving to the subkey just pushed.
    for (int i = 0; i < 513; ++i) {
        deepest->subkeys.push_back({"k", {}, {}});
        deepest = &deepest->subkeys.back();
    }
    for (const RegistryKey* tree :
         {&duplicate_values, &duplicate_keys, &named_root, &backslash, &too_deep}) {
        // Each tree is encoded and handed straight to the decoder, which must refuse it.
        EXPECT_FALSE(decode_registry(encode_registry(*tree)));
    }
}

// The store's file may grow by only a few bytes: the next, larger write fails.
class FileSizeLimit {
  public:
    // SIGXFSZ is ignored first, so a write past the limit fails with EFBIG, seen as
    // file_too_large, instead of ending the test process.
    explicit FileSizeLimit(rlim_t bytes) {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        // Only the soft limit is lowered; the hard limit stays, so it can be raised back
        // afterwards.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Restores the saved limits when the scope ends, so later tests can write freely.
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

  private:
    rlimit saved_{};
};

TEST_F(KeyStoreTest, AFailedWriteKeepsTheValuesWrittenBeforeIt) {
    auto handle = store.create_key(kUninstallKey);
    ASSERT_TRUE(handle);
    ASSERT_TRUE(handle->set_value("DisplayName", kRegSz, reg_sz_data("Zumi Store")));
    ASSERT_TRUE(handle->set_value("Publisher", kRegSz, reg_sz_data("Zumi Store")));
    {
        // The current size plus 8 bytes: the earlier values are already in the file, and a
        // 4096-byte value cannot fit.
        const FileSizeLimit limit(fs::file_size(store.file()) + 8);
        EXPECT_EQ(handle->set_value("InstallLocation", kRegSz, std::string(4096, 'x')).error(),
                  std::errc::file_too_large);
    }
    const RegistryKey after = key(kUninstallKey);
    // Both earlier values survive in order, and the refused one is absent.
    ASSERT_EQ(after.values.size(), 2u);
    EXPECT_EQ(after.values[1].name, "Publisher");
    // No temporary file is left beside the store.
    EXPECT_EQ(std::distance(fs::directory_iterator(store.file().parent_path()), {}), 2);
}

// Two forked children each write 40 differently named values into one key through their own
// handle; all 80 must be there at the end, so no write may be lost to the other process.
TEST_F(KeyStoreTest, WritersInTwoProcessesTakeTurns) {
    ASSERT_TRUE(store.create_key("Shared"));
    constexpr int kValuesEach = 40;
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        children[child] = ::fork();
        ASSERT_GE(children[child], 0);
        if (children[child] == 0) {
            auto handle = store.create_key("Shared");
            for (int i = 0; i < kValuesEach; ++i) {
                const std::string name = std::to_string(child) + "-" + std::to_string(i);
                // _exit leaves the child without running the test framework's exit handling;
                // status 1 marks any failed write.
                if (!handle || !handle->set_value(name, kRegDword, reg_dword_data(i))) _exit(1);
            }
            _exit(0);
        }
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(key("Shared").values.size(), 2u * kValuesEach);
}

TEST(CurrentUserKeyStore, LivesInTheRoamingFolder) {
    EXPECT_EQ(current_user_key_store("/home/u/.config")->file(),
              fs::path("/home/u/.config/zumi-registry/current-user"));
    // Without a roaming folder there is no store.
    EXPECT_EQ(current_user_key_store(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace zumi::platform
