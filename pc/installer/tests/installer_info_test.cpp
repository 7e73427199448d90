/*
 * Checks what the installer reports about itself: start_mode picks uninstall only when an argument
 * equals the exact switch, client_installed looks for any directory entry at the client's name,
 * and installer_info_json writes mode, folder, version and installed flag in a fixed order. The
 * Profile fixture supplies a scratch install folder and an Engine, and each test sets the Engine's
 * arguments or folders before calling. The last test builds an Engine that sees only TMPDIR, to
 * show where install_dir falls back.
 */
#include "installer/src/installer_info.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include "installer/src/install_paths.hpp"
#include "installer/tests/install_fixture.hpp"

namespace zumi::installer::test {
namespace {

// The switch is found as the program's path, as the second argument and as the third, so the
// program's path is searched too. Any change to the text turns the mode back to install: case,
// spaces, a value suffix, one dash too few, one letter missing, an embedded NUL or invalid
// trailing bytes.
TEST(InstallerInfo, ModeIsUninstallOnlyForTheExactSwitch) {
    struct Case {
        std::vector<std::string> arguments;
        std::string_view mode;
    };
    const Case cases[] = {
        {{"setup"}, "install"},
        {{"setup", "--uninstall"}, "uninstall"},
        {{"uninstall.exe", "--automation", "--uninstall"}, "uninstall"},
        {{"--uninstall"}, "uninstall"},  // the program's path counts too
        {{"setup", "--Uninstall"}, "install"},
        {{"setup", "--UNINSTALL"}, "install"},
        {{"setup", "--uninstall "}, "install"},
        {{"setup", " --uninstall"}, "install"},
        {{"setup", "--uninstall=1"}, "install"},
        {{"setup", "-uninstall"}, "install"},
        {{"setup", "--uninstal"}, "install"},
        {{"setup", std::string("--uninstall\0", 12)}, "install"},
        {{"setup", "--uninstall\xff"}, "install"},
        {{"setup", "\xff\xfe"}, "install"},
    };
    for (const auto& c : cases) {
        // Streaming the last argument names the failing case in the output.
        EXPECT_EQ(start_mode(c.arguments), c.mode) << c.arguments.back();
    }
}

// Any kind of entry counts, and an absent folder (nullopt) reads as not installed.
TEST(InstallerInfo, InstalledWhenAnEntryNamedLikeTheClientExists) {
    Profile profile;
    fs::create_directories(profile.dir());
    EXPECT_FALSE(client_installed(profile.dir()));
    EXPECT_FALSE(client_installed(std::nullopt));

    write_file(profile.client_file(), "client");
    EXPECT_TRUE(client_installed(profile.dir()));
    fs::remove(profile.client_file());

    fs::create_directory(profile.client_file());
    EXPECT_TRUE(client_installed(profile.dir()));
    fs::remove(profile.client_file());

    // This link is dangling because its target does not exist, yet it still counts, so the check
    // must not require the link's target.
    fs::create_symlink(profile.dir() / "nowhere", profile.client_file());
    EXPECT_TRUE(client_installed(profile.dir()));
}

// Exact string comparison, so any reordering, added whitespace or extra member fails. Writing the
// client file flips installed to true, and the uninstaller's arguments switch the mode.
TEST(InstallerInfo, AnswersInItsMembersOrder) {
    Profile profile;
    profile.engine().arguments = {"setup"};
    EXPECT_EQ(installer_info_json(profile.engine()),
              "{\"mode\":\"install\",\"dir\":\"" + profile.dir().string() +
                  "\",\"version\":\"0.1.0\",\"installed\":false}");

    fs::create_directories(profile.dir());
    write_file(profile.client_file(), "client");
    profile.engine().arguments = {"uninstall.exe", "--uninstall"};
    EXPECT_EQ(installer_info_json(profile.engine()),
              "{\"mode\":\"uninstall\",\"dir\":\"" + profile.dir().string() +
                  "\",\"version\":\"0.1.0\",\"installed\":true}");
}

TEST(InstallerInfo, WithoutLocalDataTheFolderLiesInThePrivateTemporaryFolder) {
    zumi::testing::ScratchFolder scratch;
    Engine engine;
    // The lambda answers environment lookups: TMPDIR yields the scratch path and every other name
    // is unset.
    engine.folders = platform::InstallerFolders(
        [tmp = scratch.path().string()](const char* name) -> std::optional<std::string> {
            if (std::string_view(name) == "TMPDIR") return tmp;
            return std::nullopt;
        });
    const auto dir = install_dir(engine.folders);
    ASSERT_TRUE(dir);
    // The folder is a per-user subfolder of TMPDIR. For example, uid 1000 gives
    // <tmp>/zumi-1000/Programs/Zumi Store.
    EXPECT_EQ(*dir, scratch / ("zumi-" + std::to_string(::getuid())) / "Programs/Zumi Store");
    // The same path must appear inside the JSON's dir member.
    EXPECT_NE(installer_info_json(engine).find(dir->string()), std::string::npos);
}

}  // namespace
}  // namespace zumi::installer::test
