/*
 * Tests InstallerFolders against a scripted environment: the folders derived from HOME, that a
 * relative HOME yields none, that looking folders up creates nothing, and that temp() makes a
 * per-user mode 0700 folder under TMPDIR or /tmp.
 */
#include "platform/installer_folders.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

#include "platform/tests/program_fixture.hpp"

namespace zumi::platform {
namespace {
namespace fs = std::filesystem;
using test::ScratchFolder;

// Wraps a map as an Environment lookup, where a name missing from the map reads as unset.
Environment environment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
        auto found = variables.find(name);
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
}

TEST(InstallerFolders, DerivesEachFolderFromTheEnvironment) {
    ScratchFolder scratch;
    const std::string home = scratch.path() / "home";
    const InstallerFolders folders(environment({{"HOME", home}}));
    EXPECT_EQ(folders.local_app_data(), fs::path(home) / ".local/share");
    EXPECT_EQ(folders.roaming_app_data(), fs::path(home) / ".config");
    EXPECT_EQ(folders.start_menu_programs(),
              fs::path(home) / ".config/Microsoft/Windows/Start Menu/Programs");
    EXPECT_EQ(folders.desktop(), fs::path(home) / "Desktop");

    // A relative HOME is not used, so every folder lookup comes back empty.
    const InstallerFolders nowhere(environment({{"HOME", "relative"}}));
    EXPECT_EQ(nowhere.local_app_data(), std::nullopt);
    EXPECT_EQ(nowhere.start_menu_programs(), std::nullopt);
    EXPECT_EQ(nowhere.desktop(), std::nullopt);
}

TEST(InstallerFolders, LookingFoldersUpCreatesNone) {
    ScratchFolder scratch;
    const fs::path home = scratch.path() / "home";
    const InstallerFolders folders(environment({{"HOME", home}}));
    EXPECT_FALSE(fs::exists(*folders.start_menu_programs()));
    EXPECT_FALSE(fs::exists(*folders.desktop()));
    EXPECT_FALSE(fs::exists(*folders.local_app_data()));
    EXPECT_FALSE(fs::exists(home));

    // Creating one profile folder, with its missing parents, leaves the other folders untouched.
    provide_profile_folder(*folders.start_menu_programs());
    EXPECT_TRUE(fs::is_directory(*folders.start_menu_programs()));
    EXPECT_FALSE(fs::exists(*folders.desktop()));
}

TEST(InstallerFolders, TemporaryFolderIsAlwaysPrivate) {
    ScratchFolder scratch;
    const std::string own = "zumi-" + std::to_string(::geteuid());
    // A relative TMPDIR is ignored just as an unset one is, and both fall back to /tmp.
    for (const auto& [variables, base] :
         {std::pair{std::map<std::string, std::string>{{"TMPDIR", scratch.path()}}, scratch.path()},
          std::pair{std::map<std::string, std::string>{{"TMPDIR", "relative"}}, fs::path("/tmp")},
          std::pair{std::map<std::string, std::string>{}, fs::path("/tmp")}}) {
        auto temp = InstallerFolders(environment(variables)).temp();
        ASSERT_TRUE(temp);
        EXPECT_EQ(*temp, base / own);
        struct stat info {};
        // Unlike the profile lookups, temp() leaves the folder existing, so stat must succeed
        // here.
        ASSERT_EQ(::stat(temp->c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
}

}  // namespace
}  // namespace zumi::platform
