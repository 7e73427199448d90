/*
 * Checks the clean-up that runs when the installer exits. cleanup_targets picks what to delete
 * from the Engine's state. cleanup_arguments turns those targets into an argv for cleanup_shell,
 * which runs a fixed script and receives each path as a separate argument. on_run_event starts the
 * clean-up on the exit event. The tests start that shell with posix_spawn in a chosen working
 * folder and wait for it, so they can check its exit status and the files it leaves. XDG_DATA_HOME
 * and XDG_CACHE_HOME point into a scratch folder before any folder lookup, because the lookup is
 * made only once per process.
 */
#include "installer/src/exit_cleanup.hpp"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "client/config/app_identity.hpp"
#include "common/runtime/tests/eventually.hpp"
#include "installer/tests/install_fixture.hpp"
#include "shell/engine_folders.hpp"

// Passed to posix_spawn so that the children see the redirected XDG variables.
extern char** environ;

namespace zumi::installer::test {
namespace {

using namespace std::chrono_literals;

// The shell's engine folders of this test process lie in a scratch folder: set before any
// lookup, as the lookup is made once per process.
const fs::path& engine_home() {
    // Static, so the scratch folder is made on first use and lives until the process ends.
    static zumi::testing::ScratchFolder scratch;
    return scratch.path();
}
// A namespace-scope initialiser, so the variables are set before main and therefore before any
// test looks up engine folders.
const bool engine_home_set = [] {
    ::setenv("XDG_DATA_HOME", (engine_home() / "data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (engine_home() / "cache").c_str(), 1);
    return true;
}();

// Starts `program` with `arguments`, in `cwd`; -1 when it could not start.
pid_t start(const char* program, std::vector<std::string> arguments, const fs::path& cwd) {
    // posix_spawn needs a null-terminated array of mutable char*. Its first entry is the program
    // itself, and the other strings point into `arguments`, which outlives the spawn.
    std::vector<char*> argv = {const_cast<char*>(program)};
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child changes to cwd before exec, so any relative path the child uses resolves inside
    // the test's folder.
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number instead of setting errno; any non-zero result becomes
    // -1.
    return spawned == 0 ? pid : -1;
}

int wait_for(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// Runs the clean-up in the foreground, in `cwd`, and gives its exit status.
int run_cleanup(const CleanupTargets& targets, const fs::path& cwd,
                std::span<const pid_t> processes = {}) {
    std::vector<std::string> arguments = cleanup_arguments(targets, 0s, processes);
    const pid_t pid = start(cleanup_shell, std::move(arguments), cwd);
    // A status of 0 from waitpid means the shell exited normally with code 0, which is what the
    // tests compare against.
    return pid < 0 ? -1 : wait_for(pid);
}

TEST(ExitCleanup, TheIdentifierIsOneComponentOfItsOwn) {
    // The identifier is used as one folder name, so it must be non-empty, hold no slash, not be
    // "." or "..", and differ from kApplicationIdentifier.
    const fs::path identifier(application_identifier);
    EXPECT_FALSE(application_identifier.empty());
    EXPECT_EQ(application_identifier.find('/'), std::string_view::npos);
    EXPECT_EQ(identifier.filename(), identifier);
    EXPECT_NE(identifier, ".");
    EXPECT_NE(identifier, "..");
    EXPECT_NE(application_identifier, kApplicationIdentifier);
}

TEST(ExitCleanup, TargetsTheEngineFoldersAndAfterAnUninstallationTheInstallation) {
    Profile profile;
    const EngineFolders shell_folders = engine_folders(application_identifier);
    // With XDG_DATA_HOME redirected, the shell's data folder lies under the scratch home.
    EXPECT_EQ(shell_folders.data, (engine_home() / "data/mg.zumistore.setup/webview").string());

    const CleanupTargets before = cleanup_targets(profile.engine());
    EXPECT_EQ(before.engine_folders,
              (std::vector<fs::path>{shell_folders.data, shell_folders.cache}));
    // Before an uninstallation, only the engine folders are targeted; the uninstaller and the
    // install folder stay.
    EXPECT_FALSE(before.uninstaller);
    EXPECT_FALSE(before.install_dir);

    // Marking the state as uninstalled adds the profile's uninstaller and install folder to the
    // targets.
    profile.engine().state->uninstalled = true;
    const CleanupTargets after = cleanup_targets(profile.engine());
    EXPECT_EQ(after.engine_folders, before.engine_folders);
    EXPECT_EQ(after.uninstaller, profile.uninstaller());
    EXPECT_EQ(after.install_dir, profile.dir());
}

TEST(ExitCleanup, PathsAreArgumentsOfAFixedScript) {
    const CleanupTargets targets{{"/d/webview", "/c/webview"}, "/p/uninstall.exe", "/p"};
    const auto arguments = cleanup_arguments(targets, 2s);
    // Traced: "-c", the script, "zumi-cleanup" as the script's name, then "2" for 2s, the two
    // engine folders, the uninstaller and the install folder. Process ids, when given, follow at
    // the end.
    ASSERT_EQ(arguments.size(), 8u);
    EXPECT_EQ(arguments[0], "-c");
    EXPECT_EQ(arguments[2], "zumi-cleanup");
    EXPECT_EQ(std::vector<std::string>(arguments.begin() + 3, arguments.end()),
              (std::vector<std::string>{"2", "/d/webview", "/c/webview", "/p/uninstall.exe", "/p"}));
    // The script text is the same whatever the targets, so no path ever becomes part of the code
    // that the shell parses.
    EXPECT_EQ(arguments[1], cleanup_arguments({}, 0s)[1]) << "the script never changes";
    EXPECT_EQ(cleanup_arguments({}, 0s).size(), 8u);
    const pid_t processes[] = {41, 7};
    const auto waiting = cleanup_arguments(targets, 2s, processes);
    EXPECT_EQ(std::vector<std::string>(waiting.begin() + 3, waiting.end()),
              (std::vector<std::string>{"2", "/d/webview", "/c/webview", "/p/uninstall.exe", "/p",
                                        "41", "7"}));
}

// An engine process that goes on writing into its data folder for a while after the program's
// end: it puts back the folder whenever it finds it gone, then ends.
constexpr const char* kLateWriter = R"(i=0
while [ "$i" -lt 100 ]; do
  if [ ! -d "$1" ]; then mkdir -p -- "$1"; echo late > "$1/late"; fi
  sleep 0.01
  i=$((i + 1))
done
)";

TEST(ExitCleanup, TheFoldersGoOnceTheProcessesWritingThemHaveEnded) {
    zumi::testing::ScratchFolder scratch;
    const fs::path data = scratch / "data/id/webview";
    fs::create_directories(data);
    write_file(data / "salt", "x");
    // "writer" becomes the script's $0 and the data folder its $1; the loop lasts about a second
    // at 10 ms a turn.
    const pid_t writer = start("/bin/sh", {"-c", kLateWriter, "writer", data.string()}, scratch.path());
    ASSERT_GT(writer, 0);
    // A process that has ended but is not yet collected counts as ended: the writer is
    // collected only after the clean-up.
    const pid_t processes[] = {writer, ::getpid() + 4194304};
    // The clean-up must wait for the writer to end; if it deleted the folder earlier, the writer
    // would put it back and the check below would fail.
    EXPECT_EQ(run_cleanup({{data}, std::nullopt, std::nullopt}, scratch.path(), processes), 0);
    wait_for(writer);
    EXPECT_FALSE(fs::exists(data));
    // The emptied "id" folder above webview is removed too.
    EXPECT_FALSE(fs::exists(data.parent_path()));
}

// Names that would run commands or reach other files if they went through a command line.
const std::string kHostile[] = {
    "a b",
    "$(touch PWNED)",
    "`touch PWNED`",
    "\"; rm -rf keep; \"",
    "'; rm -rf keep; '",
    "-rf",
    "line\nbreak",
    "*",
    "bad\xff" "bytes",
};

TEST(ExitCleanup, HostileNamesRemoveOnlyWhatTheyShould) {
    // Each name serves both as a root folder and as the install folder's name. Only the three
    // targets may go: "keep" must survive and no PWNED file may appear.
    for (const auto& name : kHostile) {
        zumi::testing::ScratchFolder scratch;
        const fs::path root = scratch / name;
        const fs::path data = root / "data" / "id" / "webview";
        const fs::path cache = root / "cache" / "id" / "webview";
        const fs::path dir = root / "Programs" / name;
        fs::create_directories(data / "Local Storage");
        write_file(data / "Local Storage/x", "x");
        fs::create_directories(cache);
        write_file(root / "cache/id/other", "stays");  // keeps its parent folder
        fs::create_directories(dir);
        write_file(dir / "uninstall.exe", "uninstaller");
        fs::create_directories(scratch / "keep");
        write_file(scratch / "keep/file", "keep");

        ASSERT_EQ(run_cleanup({{data, cache}, dir / "uninstall.exe", dir}, scratch.path()), 0)
            << name;
        EXPECT_FALSE(fs::exists(data)) << name;
        // The emptied "id" parent goes, but the XDG-style "data" root above it stays.
        EXPECT_FALSE(fs::exists(data.parent_path())) << name;
        EXPECT_TRUE(fs::exists(root / "data")) << name;
        EXPECT_FALSE(fs::exists(cache)) << name;
        // The cache's "id" folder stays because it still holds another file.
        EXPECT_EQ(file_contents(root / "cache/id/other"), "stays") << name;
        EXPECT_FALSE(fs::exists(dir)) << name;
        EXPECT_TRUE(fs::exists(root / "Programs")) << name;
        EXPECT_EQ(file_contents(scratch / "keep/file"), "keep") << name;
        EXPECT_FALSE(fs::exists(scratch / "PWNED")) << name;
        EXPECT_FALSE(fs::exists(root / "PWNED")) << name;
    }
}

TEST(ExitCleanup, TheInstallFolderGoesOnlyWhenEmpty) {
    zumi::testing::ScratchFolder scratch;
    const fs::path dir = scratch / "Zumi Store";
    fs::create_directories(dir);
    write_file(dir / "uninstall.exe", "uninstaller");
    write_file(dir / "Zumi Store.exe.part", "left by a failed installation");
    // The uninstaller is deleted, but the folder stays because a leftover file remains; the folder
    // is removed only when empty.
    run_cleanup({{}, dir / "uninstall.exe", dir}, scratch.path());
    EXPECT_EQ(zumi::testing::names_in(dir), std::set<std::string>{"Zumi Store.exe.part"});

    // An uninstaller that is a folder is no file to delete.
    fs::create_directories(dir / "uninstall.exe/inner");
    run_cleanup({{}, dir / "uninstall.exe", dir}, scratch.path());
    EXPECT_TRUE(fs::exists(dir / "uninstall.exe/inner"));
}

TEST(ExitCleanup, AbsentTargetsRemoveNothing) {
    zumi::testing::ScratchFolder scratch;
    write_file(scratch / "file", "stays");
    // With no targets, the script still exits 0 and leaves its working folder as it was.
    EXPECT_EQ(run_cleanup({}, scratch.path()), 0);
    EXPECT_EQ(zumi::testing::names_in(scratch.path()), std::set<std::string>{"file"});
}

TEST(ExitCleanup, TheExitEventStartsItDetached) {
    Profile profile;
    const EngineFolders folders = engine_folders(application_identifier);
    fs::create_directories(folders.data);
    fs::create_directories(folders.cache);
    write_file(fs::path(folders.data) / "storage", "x");

    // The clean-up waits for the end of the process that starts it.
    EXPECT_EXIT(
        {
            on_run_event(profile.engine(), RunEvent{RunEvent::Kind::Exit, 0}, 0s);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // Polls until the detached clean-up, which outlives the child, has removed both folders.
    zumi::testing::eventually(
        [&] { return !fs::exists(folders.data) && !fs::exists(folders.cache); });
    EXPECT_FALSE(fs::exists(folders.data));
    EXPECT_FALSE(fs::exists(folders.cache));
    EXPECT_FALSE(fs::exists(fs::path(folders.data).parent_path()));
}

}  // namespace
}  // namespace zumi::installer::test
