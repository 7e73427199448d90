/*
 * Tests folder resolution through an injected environment lookup, so each case decides exactly
 * which variables exist without touching the process's own. Roaming and local folders come from
 * XDG variables or fall back under HOME, and the per-app directories append an app name to them.
 * The desktop folder is read from user-dirs.dirs in the folder XDG_CONFIG_HOME names. The private
 * temp folder must be created owner-only, and an existing entry that does not match is refused.
 */
#include "common/files/known_folders.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

#include "common/files/tests/hostile_files.hpp"
#include "common/files/tests/scratch_folder.hpp"

namespace zumi {
namespace {

namespace fs = std::filesystem;
using Vars = std::map<std::string, std::string>;

// The lambda owns its copy of the map, so it stays valid inside a detached worker thread. A name
// absent from the map reads as unset (nullopt), which the cases keep apart from a name mapped to
// an empty string.
Environment environment(Vars vars) {
    return [vars = std::move(vars)](const char* name) -> std::optional<std::string> {
        auto found = vars.find(name);
        if (found == vars.end()) return std::nullopt;
        return found->second;
    };
}

using Folder = std::optional<fs::path>;

// As the table shows, a variable counts only when it is set, non-empty and absolute; otherwise the
// folder falls back under HOME. With HOME missing, empty or relative there is no fallback and the
// result is none. For example, HOME=/home/u with XDG_CONFIG_HOME=cfg gives /home/u/.config.
TEST(KnownFolders, ResolveFromVariablesAndHome) {
    struct Case {
        const char* name;
        Vars vars;
        Folder roaming;
        Folder local;
    };
    const Case cases[] = {
        {"variables set",
         {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/data"}},
         "/cfg",
         "/data"},
        {"variables unset", {{"HOME", "/home/u"}}, "/home/u/.config", "/home/u/.local/share"},
        {"variables empty",
         {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", ""}, {"XDG_DATA_HOME", ""}},
         "/home/u/.config",
         "/home/u/.local/share"},
        {"variables relative",
         {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_DATA_HOME", "./data"}},
         "/home/u/.config",
         "/home/u/.local/share"},
        {"home missing, variables set",
         {{"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/data"}},
         "/cfg",
         "/data"},
        {"home missing", {}, std::nullopt, std::nullopt},
        {"home empty", {{"HOME", ""}}, std::nullopt, std::nullopt},
        {"home relative",
         {{"HOME", "home/u"}, {"XDG_CONFIG_HOME", "cfg"}},
         std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto env = environment(c.vars);
        EXPECT_EQ(roaming_app_data_folder(env), c.roaming);
        EXPECT_EQ(local_app_data_folder(env), c.local);
        // An app directory exists exactly when its base folder does; none stays none.
        auto app = [](Folder f) { return f ? Folder(*f / "com.zumi.store") : std::nullopt; };
        EXPECT_EQ(roaming_data_dir("com.zumi.store", env), app(c.roaming));
        EXPECT_EQ(local_data_dir("com.zumi.store", env), app(c.local));
    }
}

// From the expectations, an entry counts only when it names XDG_DESKTOP_DIR exactly, is
// double-quoted and closed, and is absolute or begins with $HOME as a whole word. Escaped quotes
// are unescaped and the last entry wins; anything else falls back to HOME/Desktop, or none without
// HOME.
TEST(KnownFolders, Desktop) {
    struct Case {
        const char* name;
        std::optional<std::string> user_dirs;  // contents of user-dirs.dirs, none: no file
        bool with_home;
        Folder desktop;  // "~" stands for HOME
    };
    const Case cases[] = {
        {"no file", std::nullopt, true, "~/Desktop"},
        {"home relative entry", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", true, "~/Bureau"},
        {"absolute entry", "XDG_DESKTOP_DIR=\"/srv/desk\"", true, "/srv/desk"},
        {"entry among others",
         "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Dl\"\n"
         "  XDG_DESKTOP_DIR = \"$HOME/My \\\"Desk\\\"\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n",
         true, "~/My \"Desk\""},
        {"home itself", "XDG_DESKTOP_DIR=\"$HOME\"", true, "~"},
        {"last entry wins", "XDG_DESKTOP_DIR=\"$HOME/A\"\nXDG_DESKTOP_DIR=\"$HOME/B\"\n", true,
         "~/B"},
        {"relative entry ignored", "XDG_DESKTOP_DIR=\"Desk\"", true, "~/Desktop"},
        {"unquoted entry ignored", "XDG_DESKTOP_DIR=$HOME/Desk", true, "~/Desktop"},
        {"unterminated entry ignored", "XDG_DESKTOP_DIR=\"$HOME/Desk", true, "~/Desktop"},
        {"other variable ignored", "XDG_DESKTOP_DIRS=\"/x\"", true, "~/Desktop"},
        {"$HOMEX ignored", "XDG_DESKTOP_DIR=\"$HOMEX\"", true, "~/Desktop"},
        {"no home, absolute entry", "XDG_DESKTOP_DIR=\"/srv/desk\"", false, "/srv/desk"},
        {"no home, home entry", "XDG_DESKTOP_DIR=\"$HOME/Desk\"", false, std::nullopt},
        {"no home, no file", std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScratchFolder scratch;
        const fs::path home = scratch / "home";
        if (c.user_dirs) testing::write_file(scratch / "user-dirs.dirs", *c.user_dirs);
        Vars vars{{"XDG_CONFIG_HOME", scratch.path().string()}};
        if (c.with_home) vars["HOME"] = home.string();
        Folder expected = c.desktop;
        // HOME lies under a scratch path known only at run time, so "~/Bureau" becomes
        // <scratch>/home/Bureau and "~" alone becomes the home path.
        if (expected && expected->string().starts_with("~")) {
            expected = fs::path(home.string() + expected->string().substr(1));
        }
        EXPECT_EQ(desktop_folder(environment(vars)), expected);
    }
}

// Every hostile kind sits where the file is looked up. The read must end within the patience and
// fall back as if no file were there. The environment is captured by value because a timed-out
// thread is left running.
TEST(KnownFolders, DesktopWhenTheUserDirsFileIsNoSmallFile) {
    testing::ScratchFolder scratch;
    const Vars vars{{"XDG_CONFIG_HOME", scratch.path().string()},
                    {"HOME", (scratch / "home").string()}};
    for (testing::Hostile kind : testing::kHostileKinds) {
        SCOPED_TRACE(testing::hostile_name(kind));
        ASSERT_TRUE(testing::make_hostile(scratch / "user-dirs.dirs", kind));
        auto desktop = testing::within_patience(
            [env = environment(vars)] { return desktop_folder(env); });
        ASSERT_TRUE(desktop) << "the read did not end";
        EXPECT_EQ(*desktop, scratch / "home" / "Desktop");
    }
}

TEST(KnownFolders, TempFromVariable) {
    EXPECT_EQ(temp_folder(environment({{"TMPDIR", "/var/tmp/u"}})), fs::path("/var/tmp/u"));
}

// The folder is named after the effective uid under the given parent. After creation with 0700 and
// reuse of a matching folder, the tests expect none for a widened mode, a symlink even to a 0700
// folder, a regular file, and, only as root, another owner. Each refused entry is removed so the
// name is free for the next case.
TEST(KnownFolders, PrivateTempFolder) {
    testing::ScratchFolder scratch;
    const fs::path expected = scratch / ("zumi-" + std::to_string(::geteuid()));
    EXPECT_EQ(private_temp_folder(scratch.path()), expected);
    struct stat info {};
    ASSERT_EQ(::lstat(expected.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(private_temp_folder(scratch.path()), expected);  // existing one reused

    fs::permissions(expected, fs::perms(0755));
    EXPECT_EQ(private_temp_folder(scratch.path()), std::nullopt);
    fs::remove(expected);

    fs::create_directory(scratch / "elsewhere");
    fs::permissions(scratch / "elsewhere", fs::perms(0700));
    fs::create_directory_symlink(scratch / "elsewhere", expected);
    EXPECT_EQ(private_temp_folder(scratch.path()), std::nullopt);
    fs::remove(expected);

    testing::write_file(expected, "");
    EXPECT_EQ(private_temp_folder(scratch.path()), std::nullopt);
    fs::remove(expected);

    if (::geteuid() == 0) {  // only root can hand a folder to another user
        fs::create_directory(expected);
        fs::permissions(expected, fs::perms(0700));
        ASSERT_EQ(::chown(expected.c_str(), 65534, 65534), 0);
        EXPECT_EQ(private_temp_folder(scratch.path()), std::nullopt);
    }
}

}  // namespace
}  // namespace zumi
