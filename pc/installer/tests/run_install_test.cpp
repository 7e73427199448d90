/*
 * Runs run_install end to end in the Profile fixture's home and checks each effect. These are the
 * client unpacked from the payload, a copy of the running installer as uninstall.exe, Start Menu
 * and optional Desktop links, an uninstall key in the key store, and progress steps sent through
 * profile.progress(). Steps run prepare, copy, shortcuts, register and done, with rising
 * fractions. A failure stops at its step and leaves earlier steps' results in place. Tests replace
 * Engine members such as own_program and state to steer paths and flags.
 */
#include "installer/src/run_install.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "installer/src/uninstall_entry.hpp"
#include "installer/tests/install_fixture.hpp"
#include "platform/display_path.hpp"
#include "platform/registry_tree.hpp"
#include "platform/running_programs.hpp"
#include "platform/shell_link.hpp"

namespace zumi::installer::test {
namespace {

bool executable(const fs::path& file) {
    struct stat st {};
    // True only for a regular file with all three execute bits set. stat follows links, so a link
    // to such a file also passes.
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) == 0111;
}

std::optional<platform::RegistryKey> uninstall_key(const Profile& profile) {
    // value() throws on a store error; the optional is empty when the key is absent.
    return profile.key_store().read_key(uninstall_key_path).value();
}

void expect_progress_rises(const std::vector<Step>& steps) {
    // Fractions may repeat but never fall, checked pair by pair.
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_GE(steps[i].second, steps[i - 1].second) << "event " << i;
    }
}

TEST(RunInstall, AFirstInstallationWritesEverything) {
    Profile profile;
    const auto result = run_install(profile.engine(), profile.progress(), true);
    ASSERT_TRUE(result) << result.error();

    EXPECT_EQ(file_contents(profile.client_file()), profile.client());
    EXPECT_TRUE(executable(profile.client_file()));
    EXPECT_EQ(file_contents(profile.uninstaller()), "the installer's own bytes");
    EXPECT_TRUE(executable(profile.uninstaller()));
    // The client's temporary .part file must be gone after a successful install.
    EXPECT_FALSE(fs::exists(profile.dir() / "Zumi Store.exe.part"));

    for (const auto& link_file : {profile.start_menu_link(), profile.desktop_link()}) {
        auto link = platform::read_shell_link(link_file);
        ASSERT_TRUE(link) << link_file;
        EXPECT_EQ(link->flags, 0x99u);
        // Both links start the client through a relative path with the install folder as working
        // directory; the last item of the link's list names the client file.
        EXPECT_EQ(link->relative_path, "./Zumi Store.exe");
        EXPECT_EQ(link->working_dir, profile.dir().string());
        ASSERT_FALSE(link->items.empty());
        EXPECT_EQ(link->items.back().name, "Zumi Store.exe");
    }

    const auto key = uninstall_key(profile);
    ASSERT_TRUE(key);
    const std::string dir = profile.dir().string();
    // The path is quoted and followed by the switch that start_mode recognises, so the entry
    // starts the uninstaller in uninstall mode.
    const std::string command = "\"" + dir + "/uninstall.exe\" --uninstall";
    // The uninstaller's size plus the client's size, in KiB rounded down. 25 is the length of "the
    // installer's own bytes", so a 10000-byte client gives (25 + 10000) >> 10 = 9.
    const std::uint32_t size_kib =
        static_cast<std::uint32_t>((25 + profile.client().size()) >> 10);
    const platform::RegistryValue expected[] = {
        {"DisplayName", platform::kRegSz, platform::reg_sz_data("Zumi Store")},
        {"DisplayVersion", platform::kRegSz, platform::reg_sz_data("0.1.0")},
        {"Publisher", platform::kRegSz, platform::reg_sz_data("Zumi Store")},
        {"DisplayIcon", platform::kRegSz, platform::reg_sz_data(dir + "/Zumi Store.exe")},
        {"InstallLocation", platform::kRegSz, platform::reg_sz_data(dir)},
        {"UninstallString", platform::kRegSz, platform::reg_sz_data(command)},
        {"QuietUninstallString", platform::kRegSz, platform::reg_sz_data(command)},
        {"NoModify", platform::kRegDword, std::string("\1\0\0\0", 4)},
        {"NoRepair", platform::kRegDword, std::string("\1\0\0\0", 4)},
        {"EstimatedSize", platform::kRegDword, platform::reg_dword_data(size_kib)},
    };
    // Compared by position, so a first install writes exactly these ten values in this order.
    ASSERT_EQ(key->values.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(key->values[i].name, expected[i].name);
        EXPECT_EQ(key->values[i].type, expected[i].type) << expected[i].name;
        EXPECT_EQ(key->values[i].data, expected[i].data) << expected[i].name;
    }
    // REG_SZ: UTF-16LE with one terminating zero unit.
    EXPECT_EQ(key->values[0].data, std::string("Z\0u\0m\0i\0 \0S\0t\0o\0r\0e\0\0\0", 22));

    const auto steps = profile.steps();
    // Seven events is the minimum: prepare, copy at 0.05, at least one more copy report, copy at
    // 0.8, shortcuts, register and done.
    ASSERT_GE(steps.size(), 7u);
    EXPECT_EQ(steps[0], Step("prepare", 0.02));
    EXPECT_EQ(steps[1], Step("copy", 0.05));
    EXPECT_EQ(steps[steps.size() - 4], Step("copy", 0.8));
    EXPECT_EQ(steps[steps.size() - 3], Step("shortcuts", 0.85));
    EXPECT_EQ(steps[steps.size() - 2], Step("register", 0.95));
    EXPECT_EQ(steps.back(), Step("done", 1.0));
    // Every event between the first copy report and shortcuts is a copy report.
    for (std::size_t i = 2; i < steps.size() - 3; ++i) EXPECT_EQ(steps[i].first, "copy");
    expect_progress_rises(steps);
}

// A second install overwrites the files and the link but keeps values it does not own. Its ten
// values plus Comments make the eleven checked below.
TEST(RunInstall, AReinstallationReplacesEverythingAndKeepsOtherValues) {
    Profile profile;
    ASSERT_TRUE(run_install(profile.engine(), profile.progress(), true));
    auto key = profile.key_store().create_key(uninstall_key_path);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->set_value("Comments", platform::kRegSz, platform::reg_sz_data("mine")));
    write_file(profile.client_file(), "old client");
    write_file(profile.uninstaller(), "old uninstaller");
    write_file(profile.start_menu_link(), "old link");
    // A part file left by a failed attempt is emptied and written anew.
    write_file(profile.dir() / "Zumi Store.exe.part", std::string(2000000, 'x'));

    ASSERT_TRUE(run_install(profile.engine(), profile.progress(), true));
    EXPECT_EQ(file_contents(profile.client_file()), profile.client());
    EXPECT_EQ(file_contents(profile.uninstaller()), "the installer's own bytes");
    EXPECT_TRUE(platform::read_shell_link(profile.start_menu_link()));
    const auto after = uninstall_key(profile);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->values.size(), 11u);
    ASSERT_NE(after->find_value("Comments"), nullptr);
    EXPECT_EQ(after->find_value("Comments")->data, platform::reg_sz_data("mine"));
}

// A running client ends the run right after prepare. The existing client, the folder's contents,
// the missing link and the missing key all stay as they were.
TEST(RunInstall, ARunningClientStopsTheInstallationBeforeAnyWrite) {
    Profile profile;
    fs::create_directories(profile.dir());
    write_file(profile.client_file(), "running client");
    platform::RunningProgram running(profile.client_file());

    EXPECT_EQ(run_install(profile.engine(), profile.progress(), true).error(),
              "Zumi Store est ouvert. Ferme-le, puis réessaie.");
    EXPECT_EQ(file_contents(profile.client_file()), "running client");
    EXPECT_EQ(zumi::testing::names_in(profile.dir()), std::set<std::string>{"Zumi Store.exe"});
    EXPECT_FALSE(fs::exists(profile.start_menu_link()));
    EXPECT_FALSE(uninstall_key(profile));
    EXPECT_EQ(profile.steps(), std::vector<Step>{Step("prepare", 0.02)});
}

// A folder at the client's path gets the same "open" message as a running client, and nothing
// inside it is touched.
TEST(RunInstall, AFolderNamedLikeTheClientIsNeverWiped) {
    Profile profile;
    fs::create_directories(profile.client_file() / "saves");
    write_file(profile.client_file() / "saves/slot1", "progress");
    EXPECT_EQ(run_install(profile.engine(), profile.progress(), true).error(),
              "Zumi Store est ouvert. Ferme-le, puis réessaie.");
    EXPECT_EQ(file_contents(profile.client_file() / "saves/slot1"), "progress");
}

// With the Desktop option off, a link left by an earlier run is deleted, and a missing link is no
// error.
TEST(RunInstall, AnUnwantedDesktopShortcutIsDeleted) {
    for (bool present : {true, false}) {
        Profile profile;
        if (present) {
            ASSERT_TRUE(run_install(profile.engine(), profile.progress(), true));
            ASSERT_TRUE(fs::exists(profile.desktop_link()));
        }
        ASSERT_TRUE(run_install(profile.engine(), profile.progress(), false)) << present;
        EXPECT_FALSE(fs::exists(profile.desktop_link()));
        EXPECT_TRUE(platform::read_shell_link(profile.start_menu_link()));
    }
}

// Without the Desktop option, the Desktop link's folder is not created at all.
TEST(RunInstall, AShortcutFolderIsCreatedOnlyForALinkWrittenIntoIt) {
    Profile profile;
    ASSERT_TRUE(run_install(profile.engine(), profile.progress(), false));
    EXPECT_TRUE(platform::read_shell_link(profile.start_menu_link()));
    EXPECT_FALSE(fs::exists(profile.desktop_link().parent_path()));
}

// A regular file where the Start Menu folder belongs makes the folder impossible to create. The OS
// text is wrapped in the shortcut message, and the run stops at that step.
TEST(RunInstall, AShortcutFolderThatCannotBeMadeFailsTheShortcutStep) {
    Profile profile;
    // A file where the Start Menu folder should be.
    const fs::path start_menu = profile.start_menu_link().parent_path().parent_path();
    fs::create_directories(start_menu.parent_path());
    write_file(start_menu, "not a folder");
    const auto result = run_install(profile.engine(), profile.progress(), true);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Raccourci impossible (io:Not a directory (os error 20)).");
    EXPECT_EQ(file_contents(start_menu), "not a folder");
    EXPECT_EQ(profile.steps().back(), Step("shortcuts", 0.85));
    // Steps before it stay; the Desktop entry after it is not treated.
    EXPECT_EQ(file_contents(profile.client_file()), profile.client());
    EXPECT_TRUE(fs::exists(profile.uninstaller()));
    EXPECT_FALSE(fs::exists(profile.desktop_link().parent_path()));
}

// Each damaged stream fails during copy, with the decoder's text inside the damaged-files message.
// No client file is left, and progress still never falls.
TEST(RunInstall, ADamagedPayloadFailsTheCopy) {
    struct Case {
        const char* name;
        std::function<std::string(std::string)> damage;
        std::string failure;
    };
    const Case cases[] = {
        {"truncated", [](std::string s) { return s.substr(0, s.size() - 100); },
         "Fichiers endommagés (premature eof)."},
        {"bad magic", [](std::string s) { return "X" + s.substr(1); },
         "Fichiers endommagés (stream/file format not recognized)."},
    };
    for (const auto& c : cases) {
        Profile profile;
        profile.set_stream(c.damage(pack(profile.client())));
        EXPECT_EQ(run_install(profile.engine(), profile.progress(), true).error(), c.failure)
            << c.name;
        EXPECT_FALSE(fs::exists(profile.client_file())) << c.name;
        EXPECT_EQ(profile.steps().back().first, "copy") << c.name;
        expect_progress_rises(profile.steps());
    }
}

// The .part path is a symlink to a file outside the install folder. Opening it must fail rather
// than follow it, and the failure comes wrapped in the write message. The target keeps its
// content.
TEST(RunInstall, ThePartFileIsNeverALink) {
    Profile profile;
    fs::create_directories(profile.dir());
    write_file(profile.home() / "precious", "keep");
    fs::create_symlink(profile.home() / "precious", profile.dir() / "Zumi Store.exe.part");
    const auto result = run_install(profile.engine(), profile.progress(), true);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().starts_with("Écriture impossible (")) << result.error();
    EXPECT_TRUE(result.error().ends_with("(os error 40)).")) << result.error();
    EXPECT_EQ(file_contents(profile.home() / "precious"), "keep");
}

TEST(RunInstall, RunningAsTheUninstallerCopiesNothingWhateverThePathsSpelling) {
    Profile profile;
    ASSERT_TRUE(run_install(profile.engine(), profile.progress(), true));
    // The data home reached through a link: another spelling of the same file.
    fs::create_directory_symlink(profile.home() / ".local", profile.home() / "alias");
    const fs::path same = profile.home() / "alias/share/Programs/Zumi Store/uninstall.exe";
    // own_program now names the installed uninstaller through a linked folder. Files are told
    // apart by identity, not by path text, so the file is not copied over itself.
    profile.engine().own_program = [same]() -> std::expected<fs::path, std::error_code> {
        return same;
    };
    ASSERT_TRUE(run_install(profile.engine(), profile.progress(), true));
    EXPECT_EQ(file_contents(profile.uninstaller()), "the installer's own bytes");
}

TEST(RunInstall, ALinkAtTheUninstallersPathIsReplacedByACopy) {
    // Linked to the running installer itself, or to any other file: a link is never an
    // uninstaller, and the file it names is left alone.
    for (bool to_installer : {true, false}) {
        Profile profile;
        fs::create_directories(profile.dir());
        const fs::path other = profile.home() / "other";
        write_file(other, "another file");
        fs::create_symlink(to_installer ? profile.installer_file() : other, profile.uninstaller());
        ASSERT_TRUE(run_install(profile.engine(), profile.progress(), true)) << to_installer;
        // The link itself is replaced by a regular, executable file.
        EXPECT_FALSE(fs::is_symlink(profile.uninstaller())) << to_installer;
        EXPECT_EQ(file_contents(profile.uninstaller()), "the installer's own bytes");
        EXPECT_TRUE(executable(profile.uninstaller()));
        EXPECT_EQ(file_contents(other), "another file");
    }
}

// Only entries named exactly .uninstall.exe.zumi-copy- plus six letters or digits are removed. A
// five-character suffix, an extra .part, a dash in the suffix, other names and a folder all stay.
TEST(RunInstall, TheLeftoversOfAnInterruptedCopyAreRemoved) {
    Profile profile;
    fs::create_directories(profile.dir());
    // What a copy killed half-way leaves: its temporary files.
    for (const char* name :
         {".uninstall.exe.zumi-copy-Ab3xZ9", ".uninstall.exe.zumi-copy-000000"}) {
        write_file(profile.dir() / name, "half a copy");
    }
    // The user's own files stay, whatever their names look like.
    const std::set<std::string> kept = {"uninstall.exe.backup",
                                        "uninstall.exe.orig01",
                                        "uninstall.exe.Ab3xZ9",
                                        ".uninstall.exe.zumi-copy-Ab3xZ",
                                        ".uninstall.exe.zumi-copy-Ab3xZ9.part",
                                        ".uninstall.exe.zumi-copy-Ab3-Z9",
                                        "notes.txt"};
    for (const auto& name : kept) write_file(profile.dir() / name, "kept");
    fs::create_directory(profile.dir() / ".uninstall.exe.zumi-copy-folder");
    ASSERT_TRUE(run_install(profile.engine(), profile.progress(), true));

    std::set<std::string> expected = kept;
    expected.insert({"Zumi Store.exe", "uninstall.exe", ".uninstall.exe.zumi-copy-folder"});
    EXPECT_EQ(zumi::testing::names_in(profile.dir()), expected);
}

// The lookup error is reported bare, with no prefix. The client written by the copy step remains,
// so the lookup happens after that step.
TEST(RunInstall, AnUnreadableOwnPathFailsWithTheOsErrorText) {
    Profile profile;
    profile.engine().own_program = []() -> std::expected<fs::path, std::error_code> {
        return std::unexpected(std::make_error_code(std::errc::no_such_file_or_directory));
    };
    EXPECT_EQ(run_install(profile.engine(), profile.progress(), true).error(),
              "No such file or directory (os error 2)");
    EXPECT_TRUE(fs::exists(profile.client_file()));
}

// The path names a missing file. The copy fails with the OS text inside the uninstaller message,
// the existing uninstall.exe keeps its bytes, and no temporary copy file is left.
TEST(RunInstall, AFailedUninstallerCopyLeavesTheOldOne) {
    Profile profile;
    ASSERT_TRUE(run_install(profile.engine(), profile.progress(), true));
    profile.engine().own_program = [missing = profile.home() / "gone"]()
        -> std::expected<fs::path, std::error_code> { return missing; };
    EXPECT_EQ(run_install(profile.engine(), profile.progress(), true).error(),
              "Copie du désinstalleur impossible (No such file or directory (os error 2)).");
    EXPECT_EQ(file_contents(profile.uninstaller()), "the installer's own bytes");
    EXPECT_EQ(zumi::testing::names_in(profile.dir()),
              (std::set<std::string>{"Zumi Store.exe", "uninstall.exe"}));
}

// A successful install resets the shared state's uninstalled flag.
TEST(RunInstall, SuccessClearsTheUninstalledFlag) {
    Profile profile;
    profile.engine().state->uninstalled = true;
    ASSERT_TRUE(run_install(profile.engine(), profile.progress(), true));
    EXPECT_FALSE(profile.engine().state->uninstalled);
}

TEST(UninstallEntry, EstimatedSizeIsKibibytesKeptTo32Bits) {
    // The sum of both sizes is shifted right by 10 and kept to 32 bits. 15289856 + 16894464 =
    // 32184320 bytes gives 31430. 1023 bytes round down to 0. 2^42 + 5120 gives 2^32 + 5 KiB,
    // whose low 32 bits are 5.
    EXPECT_EQ(estimated_size(15289856, 16894464), 31430u);
    EXPECT_EQ(estimated_size(0, 1023), 0u);
    EXPECT_EQ(estimated_size(1ull << 42, 5 * 1024), 5u);
}

// The whole path is quoted, so a space stays inside one argument. The ill-formed byte 0xFF appears
// as the UTF-8 bytes of U+FFFD.
TEST(UninstallEntry, TheCommandLineQuotesTheDisplayForm) {
    EXPECT_EQ(uninstall_command_line("/home/a b/uninstall.exe"),
              "\"/home/a b/uninstall.exe\" --uninstall");
    EXPECT_EQ(uninstall_command_line("/home/\xff/uninstall.exe"),
              "\"/home/\xef\xbf\xbd/uninstall.exe\" --uninstall");
}

}  // namespace
}  // namespace zumi::installer::test
