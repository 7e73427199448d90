/*
 * Tests the two user settings kept in the roaming data folder, the download limit and
 * close-to-tray. Loading never rewrites a file and falls back to a default for bad, missing or
 * hostile content. Setting either value writes the file and leaves no temporary file behind. A
 * failed write keeps the value in memory. It also checks that notifications_reconnect flushes once
 * and wakes both the live loop and the presence.
 */
#include "client/src/app/settings_commands.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "client/src/downloads/download_rate.hpp"
#include "client/src/app/tray_setting.hpp"
#include "client/tests/client_folders.hpp"
#include "common/files/tests/hostile_files.hpp"

namespace zumi {
namespace {

using testing::write_file;

class SettingsTest : public ::testing::Test {
  protected:
    std::filesystem::path limit_file() const {
        return folders.roaming_data() / "download-limit.json";
    }
    std::filesystem::path tray_file() const {
        return folders.roaming_data() / "close-to-tray.json";
    }
    // Creates the folder first, since the roaming folder does not exist until something is written
    // there.
    void seed(const std::filesystem::path& file, std::string_view contents) const {
        std::filesystem::create_directories(file.parent_path());
        write_file(file, contents);
    }
    // Counts every entry in the folder, so that a temporary file left by a failed write would
    // raise the count.
    std::size_t files_in_settings_folder() const {
        std::size_t count = 0;
        for (auto& entry : std::filesystem::directory_iterator(folders.roaming_data())) {
            (void)entry;
            ++count;
        }
        return count;
    }

    testing::ClientFolders folders;
};

// No home at all: the roaming folder cannot be resolved.
const Environment kNoFolders = [](const char*) -> std::optional<std::string> { return {}; };

TEST_F(SettingsTest, DownloadLimitFileIsReadOnceWithItsDefaults) {
    struct Case {
        std::optional<std::string> contents;  // none: no file
        std::uint64_t limit;
    };
    // Only a plain decimal, possibly with surrounding blanks, is read; the unsigned 64-bit maximum
    // is accepted. Negative, fractional, exponent, quoted and trailing-garbage values all give 0,
    // as do a leading byte-order mark, an empty file and a missing file.
    const Case cases[] = {
        {" 20000\n", 20000},
        {"12345", 12345},
        {"18446744073709551615", 18446744073709551615u},
        {"-10000", 0},
        {"1.5", 0},
        {"2e4", 0},
        {R"("20000")", 0},
        {"20000a", 0},
        {"\xEF\xBB\xBF"
         "20000",
         0},
        {"", 0},
        {std::nullopt, 0},
    };
    for (const auto& c : cases) {
        // Clears the previous case's file, so a missing-file case really has none. Removing a file
        // that is absent is not an error here.
        std::filesystem::remove(limit_file());
        if (c.contents) seed(limit_file(), *c.contents);
        DownloadRate rate = load_download_rate(folders.env());
        EXPECT_EQ(download_limit(rate), c.limit) << c.contents.value_or("(none)");
        EXPECT_EQ(rate.settings_path, limit_file());
        // A freshly loaded limit always starts with an empty bucket.
        EXPECT_EQ(rate.bucket->value.tokens, 0.0);
        if (c.contents) {
            EXPECT_EQ(testing::file_contents(limit_file()), *c.contents);  // left untouched
        }
    }
    // With no home at all there is no path to write to later, and the limit is 0.
    DownloadRate homeless = load_download_rate(kNoFolders);
    EXPECT_EQ(homeless.settings_path, std::nullopt);
    EXPECT_EQ(download_limit(homeless), 0u);
}

TEST_F(SettingsTest, CloseToTrayFileIsReadOnceWithItsDefaults) {
    struct Case {
        std::optional<std::string> contents;
        bool enabled;
    };
    // Only the exact word false, after trimming blanks, turns the setting off. "False", "0", an
    // empty file and a missing file all leave it on.
    const Case cases[] = {
        {"false", false}, {" true\r\n", true}, {"\tfalse\n", false}, {"False", true},
        {"0", true},      {"", true},          {"falsey", true},     {std::nullopt, true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(tray_file());
        if (c.contents) seed(tray_file(), *c.contents);
        CloseToTraySetting setting = load_close_to_tray(folders.env());
        EXPECT_EQ(read_close_to_tray(&setting), c.enabled) << c.contents.value_or("(none)");
        EXPECT_EQ(setting.settings_path, tray_file());
    }
    CloseToTraySetting homeless = load_close_to_tray(kNoFolders);
    EXPECT_EQ(homeless.settings_path, std::nullopt);
    EXPECT_EQ(read_close_to_tray(&homeless), true);
}

TEST_F(SettingsTest, SettingsThatAreNoSmallFilesGiveTheDefaultsAtOnceAndStay) {
    for (testing::Hostile kind : testing::kHostileKinds) {
        SCOPED_TRACE(testing::hostile_name(kind));
        ASSERT_TRUE(testing::make_hostile(limit_file(), kind));
        ASSERT_TRUE(testing::make_hostile(tray_file(), kind));
        // Each entry is recorded before loading, so the test can prove that loading left it
        // exactly as it was.
        const auto limit_before = testing::entry_at(limit_file());
        const auto tray_before = testing::entry_at(tray_file());
        const auto env = folders.env();
        // within_patience fails the case if loading blocks, for example on a fifo.
        auto limit =
            testing::within_patience([env] { return download_limit(load_download_rate(env)); });
        auto tray = testing::within_patience([env] {
            CloseToTraySetting setting = load_close_to_tray(env);
            return read_close_to_tray(&setting);
        });
        EXPECT_EQ(limit, std::optional<std::uint64_t>(0));
        EXPECT_EQ(tray, std::optional(std::expected<bool, ErrorCode>(true)));
        EXPECT_EQ(testing::entry_at(limit_file()), limit_before);
        EXPECT_EQ(testing::entry_at(tray_file()), tray_before);
    }
    // A link to a real settings file is the user's way of keeping it elsewhere.
    seed(folders.scratch("kept/limit.json"), "20000");
    // remove_all clears whatever the last hostile kind left there before the link is made.
    std::filesystem::remove_all(limit_file());
    std::filesystem::create_symlink(folders.scratch("kept/limit.json"), limit_file());
    EXPECT_EQ(download_limit(load_download_rate(folders.env())), 20000u);
}

TEST_F(SettingsTest, SetDownloadLimitAcceptsMultiplesOfTenThousandUpToTheBound) {
    DownloadRate rate = load_download_rate(folders.env());
    struct Case {
        std::uint64_t value;
        std::expected<void, ErrorCode> want;
        std::uint64_t limit_after;
    };
    const std::expected<void, ErrorCode> ok;
    const std::unexpected invalid{ErrorCode(Error::download_limit_invalid)};
    // Values must be multiples of 10000 and no greater than a bound lying between 9007199254740000
    // and 9007199254750000. A refused value keeps the previous limit and leaves the file
    // unchanged.
    const Case cases[] = {
        {10000, ok, 10000},
        {0, ok, 0},
        {15000, invalid, 0},
        {9007199254740000, ok, 9007199254740000},
        {9007199254750000, invalid, 9007199254740000},
        {18446744073709550000u, invalid, 9007199254740000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(set_download_limit(rate, c.value), c.want) << c.value;
        EXPECT_EQ(download_limit(rate), c.limit_after) << c.value;
        // The file holds the bare decimal with no newline. It is written even for 0, and after a
        // refusal it still holds the last accepted value.
        EXPECT_EQ(testing::file_contents(limit_file()), std::to_string(c.limit_after)) << c.value;
    }
}

TEST_F(SettingsTest, ANewLimitStartsAnEmptyBucket) {
    DownloadRate rate = load_download_rate(folders.env());
    rate.bucket->value.tokens = 5000.0;
    const auto before = std::chrono::steady_clock::now();
    // Setting a new limit empties the bucket, even of tokens it had before, and restarts its
    // refill clock at the time of the call.
    ASSERT_TRUE(set_download_limit(rate, 20000));
    EXPECT_EQ(rate.bucket->value.tokens, 0.0);
    EXPECT_GE(rate.bucket->value.last_refill, before);
}

TEST_F(SettingsTest, AFailedWriteKeepsTheOldValueAndLeavesNoTemporaryFile) {
    DownloadRate homeless = load_download_rate(kNoFolders);
    // Without a folder the write fails with download_limit_save, and the limit in memory stays 0.
    EXPECT_EQ(set_download_limit(homeless, 20000),
              std::unexpected(ErrorCode(Error::download_limit_save)));
    EXPECT_EQ(download_limit(homeless), 0u);

    CloseToTraySetting setting = load_close_to_tray(folders.env());
    ASSERT_TRUE(set_close_to_tray(&setting, true));
    ASSERT_EQ(::chmod(tray_file().c_str(), 0444), 0);  // read-only: the move is refused
    EXPECT_EQ(set_close_to_tray(&setting, false), std::unexpected(ErrorCode(Error::tray_save)));
    EXPECT_EQ(read_close_to_tray(&setting), true);
    EXPECT_EQ(testing::file_contents(tray_file()), "true");
    // The failed move must leave only the original file, with no temporary file beside it.
    EXPECT_EQ(files_in_settings_folder(), 1u);

    // rate is loaded before the file is seeded, so its value in memory is 0, not 10000. The failed
    // write must keep that 0.
    DownloadRate rate = load_download_rate(folders.env());
    seed(limit_file(), "10000");
    ASSERT_EQ(::chmod(limit_file().c_str(), 0444), 0);
    EXPECT_EQ(set_download_limit(rate, 20000), std::unexpected(ErrorCode(Error::download_limit_save)));
    EXPECT_EQ(download_limit(rate), 0u);
    // The two entries are the tray file and the limit file, with no temporary file.
    EXPECT_EQ(files_in_settings_folder(), 2u);
}

TEST_F(SettingsTest, CloseToTrayIsWrittenThenKept) {
    // A null setting gives tray_unavailable for both reading and writing, and nothing is created
    // on disk.
    EXPECT_EQ(set_close_to_tray(nullptr, false), std::unexpected(ErrorCode(Error::tray_unavailable)));
    EXPECT_EQ(read_close_to_tray(nullptr), std::unexpected(ErrorCode(Error::tray_unavailable)));
    EXPECT_FALSE(std::filesystem::exists(folders.roaming_data()));

    CloseToTraySetting setting = load_close_to_tray(folders.env());
    ASSERT_TRUE(set_close_to_tray(&setting, false));
    EXPECT_EQ(testing::file_contents(tray_file()), "false");
    EXPECT_EQ(read_close_to_tray(&setting), false);
    ASSERT_TRUE(set_close_to_tray(&setting, true));
    EXPECT_EQ(testing::file_contents(tray_file()), "true");
}

TEST(NotificationsReconnect, StoresAWakeForTheLiveLoopWakesThePresenceAndFlushes) {
    Live live;
    Presence presence;
    int flushes = 0;
    // The flush callback runs synchronously, once per reconnect.
    notifications_reconnect(live, presence, [&] { ++flushes; });
    EXPECT_EQ(flushes, 1);
    // Nobody waited: each signal holds one stored wake-up, taken by the next wait at once.
    EXPECT_TRUE(live.wake->wait_for(std::chrono::seconds(0)));
    EXPECT_FALSE(live.wake->wait_for(std::chrono::seconds(0)));
    EXPECT_TRUE(presence.wake->wait_for(std::chrono::seconds(0)));
}

TEST(NotificationsReconnect, WakesAWaitingLiveLoopWithoutStoringASecondWake) {
    Live live;
    Presence presence;
    // A subscriber already waiting takes the signal, so no wake is left stored for a later wait.
    const auto waiting = live.wake->subscribe();
    notifications_reconnect(live, presence, [] {});
    EXPECT_TRUE(waiting.woken());
    EXPECT_FALSE(live.wake->wait_for(std::chrono::seconds(0)));
}

}  // namespace
}  // namespace zumi
