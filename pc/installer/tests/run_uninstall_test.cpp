/*
 * Checks run_uninstall against an installation made in SetUp, which also adds an unrelated key and
 * a user file, then clears the recorded steps. Uninstalling removes the client, both links and the
 * uninstall key, reports four fixed steps and sets the shared uninstalled flag; uninstall.exe and
 * the folder stay. A running client stops it after prepare with nothing removed. A repeated run,
 * or a later install, works from whatever state is left.
 */
#include "installer/src/run_uninstall.hpp"

#include <gtest/gtest.h>

#include "installer/src/run_install.hpp"
#include "installer/src/uninstall_entry.hpp"
#include "installer/tests/install_fixture.hpp"
#include "platform/running_programs.hpp"

namespace zumi::installer::test {
namespace {

// Uninstalling has no copy step; its fractions are fixed at 0.1, 0.5, 0.8 and 1.0.
const std::vector<Step> kUninstallSteps = {
    {"prepare", 0.1}, {"shortcuts", 0.5}, {"register", 0.8}, {"done", 1.0}};

bool has_uninstall_key(const Profile& profile) {
    return profile.key_store().read_key(uninstall_key_path).value().has_value();
}

class RunUninstall : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(run_install(profile.engine(), profile.progress(), true));
        // An unrelated key must survive the uninstall, which shows that only the uninstall key is
        // deleted.
        auto other = profile.key_store().create_key("Software\\Other");
        ASSERT_TRUE(other);
        write_file(profile.dir() / "notes.txt", "kept");
        // Cleared last, so each test sees only the uninstall's own progress.
        profile.clear_steps();
    }
    Profile profile;
};

TEST_F(RunUninstall, RemovesTheClientItsShortcutsAndItsEntry) {
    const auto result = run_uninstall(profile.engine(), profile.progress());
    ASSERT_TRUE(result) << result.error();
    EXPECT_FALSE(fs::exists(profile.client_file()));
    EXPECT_FALSE(fs::exists(profile.start_menu_link()));
    EXPECT_FALSE(fs::exists(profile.desktop_link()));
    EXPECT_FALSE(has_uninstall_key(profile));
    EXPECT_TRUE(profile.key_store().read_key("Software\\Other").value());
    // The uninstaller and the folder go after the program's end; other files stay.
    EXPECT_TRUE(fs::exists(profile.uninstaller()));
    EXPECT_EQ(file_contents(profile.dir() / "notes.txt"), "kept");
    EXPECT_TRUE(profile.engine().state->uninstalled);
    EXPECT_EQ(profile.steps(), kUninstallSteps);
}

TEST_F(RunUninstall, RemovesTheLeftoversOfAnInterruptedUninstallerCopy) {
    // Only the interrupted copy's temporary file goes; the user's backup and notes stay.
    write_file(profile.dir() / ".uninstall.exe.zumi-copy-k2P9qA", "half a copy");
    write_file(profile.dir() / "uninstall.exe.backup", "the user's own copy");
    ASSERT_TRUE(run_uninstall(profile.engine(), profile.progress()));
    EXPECT_EQ(zumi::testing::names_in(profile.dir()),
              (std::set<std::string>{"notes.txt", "uninstall.exe", "uninstall.exe.backup"}));
}

TEST_F(RunUninstall, CreatesNoShortcutFolder) {
    for (const auto& link : {profile.start_menu_link(), profile.desktop_link()}) {
        // With both link folders gone, removing the links must not create them again.
        fs::remove_all(link.parent_path());
    }
    ASSERT_TRUE(run_uninstall(profile.engine(), profile.progress()));
    EXPECT_FALSE(fs::exists(profile.start_menu_link().parent_path()));
    EXPECT_FALSE(fs::exists(profile.desktop_link().parent_path()));
}

TEST_F(RunUninstall, ARunningClientStopsItAtOnce) {
    platform::RunningProgram running(profile.client_file());
    EXPECT_EQ(run_uninstall(profile.engine(), profile.progress()).error(),
              "Zumi Store est ouvert. Ferme-le, puis réessaie.");
    EXPECT_TRUE(fs::exists(profile.client_file()));
    EXPECT_TRUE(fs::exists(profile.start_menu_link()));
    EXPECT_TRUE(fs::exists(profile.desktop_link()));
    EXPECT_TRUE(has_uninstall_key(profile));
    EXPECT_FALSE(profile.engine().state->uninstalled);
    EXPECT_EQ(profile.steps(), (std::vector<Step>{{"prepare", 0.1}}));

    // Once the client is released, the same engine uninstalls normally.
    running.release();
    EXPECT_TRUE(run_uninstall(profile.engine(), profile.progress()));
    EXPECT_FALSE(fs::exists(profile.client_file()));
}

TEST_F(RunUninstall, TwiceInOneRunSucceedsBothTimes) {
    // A second run finds the client, links and key already gone. It still succeeds with the full
    // step list, so absent items are no error.
    ASSERT_TRUE(run_uninstall(profile.engine(), profile.progress()));
    profile.clear_steps();
    const auto again = run_uninstall(profile.engine(), profile.progress());
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(profile.steps(), kUninstallSteps);
    EXPECT_TRUE(profile.engine().state->uninstalled);
}

TEST_F(RunUninstall, ThenAnInstallationClearsTheFlag) {
    ASSERT_TRUE(run_uninstall(profile.engine(), profile.progress()));
    // Installing after an uninstall clears the flag and writes the key again.
    ASSERT_TRUE(run_install(profile.engine(), profile.progress(), false));
    EXPECT_FALSE(profile.engine().state->uninstalled);
    EXPECT_TRUE(has_uninstall_key(profile));
}

}  // namespace
}  // namespace zumi::installer::test
