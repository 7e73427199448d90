/*
 * Tests the game commands (install, pause, cancel, uninstall and listing) through the download
 * harness, against a scripted local HTTP server and two installation folders. The fixture's
 * settings list names first, so first is searched before second, the harness's current folder. The
 * tests check which folder a game or its .zip.part partial download lands in. They check that bad
 * slugs, digests and oversized markers are refused before any job or request, and how a running
 * job reacts to a pause followed by a new install. A final case kills a child process running this
 * same program, then checks the download resumes from the partial file with a Range request.
 */
#include "client/src/downloads/game_commands.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/src/archive/manifest.hpp"
#include "client/tests/download_harness.hpp"
#include "common/files/atomic_write.hpp"
#include "common/files/tests/hostile_files.hpp"
#include "common/files/tests/scratch_folder.hpp"
#include "platform/running_programs.hpp"
#include "testkit/scripted_server.hpp"

namespace zumi {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace testkit;
using zumi::testing::file_contents;
using zumi::testing::names_in;
using zumi::testing::write_file;

// The archive every install serves; install passes its size and SHA-256, and the last test expects
// its game.bin to unpack to 256 * 1024 bytes.
const std::string kArchive = testing::sample_archive(256 * 1024);

// Two installation folders: `second` is the default one, `first` was chosen later.
class GameCommands : public ::testing::Test {
  public:
    // The list names only first. The tests still find games in second, so the default folder is
    // searched after the listed ones.
    void SetUp() override {
        fs::create_directories(h.folders.roaming_data());
        write_file(h.folders.roaming_data() / "game-folders.json",
                   "[\"" + first().string() + "\"]");
        fs::create_directories(first());
        fs::create_directories(second());
    }
    fs::path first() const { return h.folders.scratch("first"); }
    fs::path second() const { return h.current_folder(); }

    // Makes a game as the commands recognise one: a folder named by the slug, holding a .zumi.json
    // manifest with the given version.
    void put_game(const fs::path& folder, std::string_view slug, std::string_view version) {
        fs::create_directories(folder / slug);
        write_file(folder / slug / ".zumi.json",
                   manifest_to_json({.version = std::string(version), .launch = "run.sh"}));
    }
    // Every install uses version 2.0 and launch bin/readme.txt, so a finished install reads back
    // as 2.0 from whichever folder it chose.
    std::expected<void, ErrorCode> install(std::string_view slug, const std::string& url,
                                             const std::string& archive = kArchive) {
        return install_game(h.context, slug, {url}, archive.size(), testing::sha256_of(archive),
                            "bin/readme.txt", "2.0", h.env());
    }
    // Install returns while the job is still running, so tests poll until the job list is empty
    // before inspecting files.
    bool wait_until_no_job() const {
        return testing::eventually([&] { return h.jobs_empty(); });
    }

    testing::DownloadHarness h;
};

// Install, cancel and uninstall all refuse these with invalid_slug: the empty slug, upper case, an
// underscore, a space, a non-ASCII letter and a relative path.
TEST_F(GameCommands, SlugRule) {
    for (const char* bad : {"", "Jeu", "jeu_1", "jeu 1", "ĵeu", "../x"}) {
        EXPECT_EQ(install(bad, "http://127.0.0.1:1/x").error(), "invalid_slug") << bad;
        EXPECT_EQ(cancel_game(h.context.jobs, *h.sink, bad, h.env()).error(), "invalid_slug");
        EXPECT_EQ(uninstall_game(bad, h.env()).error(), "invalid_slug");
    }
    pause_game(h.context.jobs, "Jeu");  // no check, no error
    EXPECT_TRUE(h.sink->events().empty());
}

// The listing walks the folders in order and keeps the first copy of each slug. It skips a folder
// without a marker, a name that is not a slug, and a partial download.
TEST_F(GameCommands, InstalledGamesListsEachSlugOnceFromTheEarliestFolder) {
    put_game(first(), "alpha", "1.0");
    put_game(second(), "alpha", "0.9");
    fs::create_directories(first() / "beta");  // no marker
    put_game(second(), "beta", "3.1");
    put_game(second(), "Gamma", "1.0");  // not a slug
    write_file(second() / "delta.zip.part", "x");

    const auto answer = installed_games(h.env());
    ASSERT_TRUE(answer);
    // alpha from the first folder, then beta from the second.
    EXPECT_EQ(*answer, R"([{"slug":"alpha","version":"1.0"},{"slug":"beta","version":"3.1"}])");
}

// Each hostile marker is left out of the listing, run under within_patience so a read that never
// returns fails instead of hanging. Uninstall then treats beta as no game: it succeeds and leaves
// the folder in place.
TEST_F(GameCommands, AMarkerThatIsNoSmallFileMakesNoGame) {
    put_game(first(), "alpha", "1.0");
    for (testing::Hostile kind : testing::kHostileKinds) {
        SCOPED_TRACE(testing::hostile_name(kind));
        ASSERT_TRUE(testing::make_hostile(first() / "beta" / ".zumi.json", kind));
        auto answer = testing::within_patience([env = h.env()] { return installed_games(env); });
        ASSERT_TRUE(answer) << "the listing did not end";
        EXPECT_EQ(*answer, R"([{"slug":"alpha","version":"1.0"}])");
        // Not a game: uninstalling it leaves the folder alone.
        EXPECT_TRUE(uninstall_game("beta", h.env()));
        EXPECT_TRUE(fs::exists(first() / "beta"));
    }
}

// A fresh slug installs into first. An existing game, or failing that a partial download, pulls
// the install to its folder. When the game is in second and a partial is in first, the game's
// folder wins.
TEST_F(GameCommands, InstallGoesWhereTheGameOrItsPartialDownloadIs) {
    ScriptedServer server;
    server.on("GET", "/game.zip", serve_bytes(kArchive));
    struct Case {
        const char* slug;
        std::function<void(GameCommands&)> arrange;
        // A member pointer to first or second, called on the fixture only after arrange has run.
        fs::path (GameCommands::*expected)() const;
    };
    const Case cases[] = {
        {"fresh", [](GameCommands&) {}, &GameCommands::first},
        {"update", [](GameCommands& t) { t.put_game(t.second(), "update", "1.0"); },
         &GameCommands::second},
        {"partial",
         [](GameCommands& t) {
             write_file(t.second() / "partial.zip.part", kArchive.substr(0, 10));
         },
         &GameCommands::second},
        {"both",
         [](GameCommands& t) {
             t.put_game(t.second(), "both", "1.0");
             write_file(t.first() / "both.zip.part", kArchive.substr(0, 10));
         },
         &GameCommands::second},
    };
    for (const Case& c : cases) {
        c.arrange(*this);
        ASSERT_TRUE(install(c.slug, server.url("/game.zip"))) << c.slug;
        ASSERT_TRUE(wait_until_no_job());
        EXPECT_EQ(read_manifest((this->*c.expected)() / c.slug)->version, "2.0") << c.slug;
    }
    EXPECT_TRUE(fs::exists(first() / "both.zip.part")) << "the other folder's file stays";
}

// A folder with the slug's name but no marker fails with game_folder_conflict, and no job is
// created.
TEST_F(GameCommands, InstallRefusesAForeignFolderWithoutCreatingAJob) {
    fs::create_directories(first() / "mon-jeu");
    EXPECT_EQ(install("mon-jeu", "http://127.0.0.1:1/x").error(), "game_folder_conflict");
    EXPECT_TRUE(h.jobs_empty());
}

// Each of these digests fails with corrupted: empty, 63 characters, 65 characters, a leading
// space, a non-hex letter, and a 64-character string with a prefix. None creates a job, sends a
// request or leaves anything in first.
TEST_F(GameCommands, InstallRefusesAnUnusableDigestBeforeDownloading) {
    ScriptedServer server;
    server.on("GET", "/game.zip", serve_bytes(kArchive));
    const std::string digest = testing::sha256_of(kArchive);
    for (const std::string& bad : {std::string(), digest.substr(0, 63), digest + "0",
                                   " " + digest.substr(1), "g" + digest.substr(1),
                                   "sha256:" + digest.substr(7)}) {
        EXPECT_EQ(install_game(h.context, "mon-jeu", {server.url("/game.zip")}, kArchive.size(),
                               bad, "bin/readme.txt", "2.0", h.env())
                      .error(),
                  "corrupted")
            << bad;
        EXPECT_TRUE(h.jobs_empty()) << bad;
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(names_in(first()).empty());

    // Upper case is a usable digest: the job compares it in lower case.
    std::string upper = digest;
    // Goes through unsigned char because std::toupper on a negative char value is undefined.
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return std::toupper(c); });
    ASSERT_TRUE(install_game(h.context, "mon-jeu", {server.url("/game.zip")}, kArchive.size(),
                             upper, "bin/readme.txt", "2.0", h.env()));
    ASSERT_TRUE(wait_until_no_job());
    const auto installed = read_manifest(first() / "mon-jeu");
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed->version, "2.0");
}

TEST_F(GameCommands, InstallRefusesAMarkerTooLongToBeReadBack) {
    ScriptedServer server;
    server.on("GET", "/game.zip", serve_bytes(kArchive));
    const std::size_t room =
        kManifestMaxBytes - manifest_to_json({.version = "2.0", .launch = ""}).size();
    struct Case {
        const char* name;
        std::string version;
        std::string launch;
    };
    const Case refused[] = {
        {"launch one byte too long", "2.0", std::string(room + 1, 'a')},
        {"launch too long once escaped", "2.0", std::string(room / 2 + 1, '\\')},
        {"version too long", std::string(kManifestMaxBytes, '1'), "run.sh"},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(install_game(h.context, "mon-jeu", {server.url("/game.zip")}, kArchive.size(),
                               testing::sha256_of(kArchive), c.launch, c.version, h.env()),
                  std::unexpected("disk_error"))
            << c.name;
        EXPECT_TRUE(h.jobs_empty()) << c.name;
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(names_in(first()).empty());

    // A marker of the longest readable size installs a game that is listed.
    ASSERT_TRUE(install_game(h.context, "mon-jeu", {server.url("/game.zip")}, kArchive.size(),
                             testing::sha256_of(kArchive), std::string(room, 'a'), "2.0", h.env()));
    ASSERT_TRUE(h.wait_for_phase("installed"));
    EXPECT_EQ(installed_games(h.env()), R"([{"slug":"mon-jeu","version":"2.0"}])");
}

TEST_F(GameCommands, PauseThenResumeEndsWithTheSameBytes) {
    // About 13 s for the archive: the pause comes long before its end, even on a busy machine.
    h.context.rate.bucket->value.rate_bps = 20'000;
    ScriptedServer server;
    server.on("GET", "/game.zip", serve_bytes(kArchive));

    ASSERT_TRUE(install("mon-jeu", server.url("/game.zip")));
    ASSERT_TRUE(h.wait_for_phase("download"));
    pause_game(h.context.jobs, "mon-jeu");
    ASSERT_TRUE(h.wait_for_phase("paused"));
    ASSERT_TRUE(wait_until_no_job());
    // The partial file holds exactly the bytes the last progress event reported when the job
    // paused.
    const auto paused_at = h.progress().back().done;
    EXPECT_GT(paused_at, 0u);
    EXPECT_LT(paused_at, kArchive.size());
    EXPECT_EQ(fs::file_size(first() / "mon-jeu.zip.part"), paused_at);

    // A rate of 0 is unlimited, so the second install finishes quickly. It must ask for the rest
    // with a Range starting at paused_at, then remove the .zip.part.
    h.context.rate.bucket->value.rate_bps = 0;
    ASSERT_TRUE(install("mon-jeu", server.url("/game.zip")));
    ASSERT_TRUE(h.wait_for_phase("installed"));
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].header("Range"), "bytes=" + std::to_string(paused_at) + "-");
    EXPECT_EQ(read_manifest(first() / "mon-jeu")->version, "2.0");
    EXPECT_FALSE(fs::exists(first() / "mon-jeu.zip.part"));
}

TEST_F(GameCommands, InstallWhileAJobRunsSetsItBackToRun) {
    // The body's second half comes once the test lets it: once the job has taken the first half,
    // the pause and the new install both happen while it waits for the rest, so it never sees
    // the pause.
    const std::size_t half = kArchive.size() / 2;
    // The job keeps waiting for the held-back half for as long as the test itself waits.
    h.context.timings.body_read = testing::kPatience;
    h.context.timings.event_interval = 0ms;  // every piece reports how far the job is
    ScriptedServer server;
    // The gate holds the second half of the body back until rest->open() is called.
    const auto rest = std::make_shared<testkit::Gate>();
    server.on("GET", "/game.zip",
              Script()
                  .head(200, {{"Content-Length", std::to_string(kArchive.size())}})
                  .send(kArchive.substr(0, half))
                  .wait(rest)
                  .send(kArchive.substr(half)));
    ASSERT_TRUE(install("mon-jeu", server.url("/game.zip")));
    const auto taken = [&] {
        const auto all = h.progress();
        return all.empty() ? 0 : all.back().done;
    };
    ASSERT_TRUE(testing::eventually([&] { return taken() == half; }))
        << "the job never took the first half";
    const auto job = [&] { return h.context.jobs.control_of("mon-jeu"); };
    const std::shared_ptr<JobControl> running = job();
    ASSERT_NE(running, nullptr);
    pause_game(h.context.jobs, "mon-jeu");
    // The running job goes on with its own arguments: these ones, a new job would refuse.
    ASSERT_TRUE(install_game(h.context, "mon-jeu", {"http://127.0.0.1:1/elsewhere"}, 1, "",
                             std::string(kManifestMaxBytes, 'x'), "9.9", h.env()));
    EXPECT_EQ(job(), running) << "a new job replaced the running one";
    EXPECT_EQ(running->state.load(), JobState::run);
    rest->open();
    ASSERT_TRUE(h.wait_for_phase("installed"));
    EXPECT_TRUE(wait_until_no_job());
    EXPECT_EQ(read_manifest(first() / "mon-jeu")->version, "2.0");
    // There was one request and no paused event, so the original job finished its own download.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(std::ranges::count(h.phases(), "paused"), 0);
}

TEST_F(GameCommands, CancelWithAJobDeletesThePartialDownload) {
    h.context.rate.bucket->value.rate_bps = 20'000;  // 13 s for the archive: cancelled long before
    ScriptedServer server;
    server.on("GET", "/game.zip", serve_bytes(kArchive));
    ASSERT_TRUE(install("mon-jeu", server.url("/game.zip")));
    ASSERT_TRUE(h.wait_for_phase("download"));
    // Cancelling a running job reports cancelled with done 0 and the full total, and deletes the
    // partial file.
    ASSERT_TRUE(cancel_game(h.context.jobs, *h.sink, "mon-jeu", h.env()));
    ASSERT_TRUE(h.wait_for_phase("cancelled"));
    EXPECT_TRUE(wait_until_no_job());
    const auto last = h.progress().back();
    EXPECT_EQ(last.phase, "cancelled");
    EXPECT_EQ(last.done, 0u);
    EXPECT_EQ(last.total, kArchive.size());
    EXPECT_FALSE(fs::exists(first() / "mon-jeu.zip.part"));
}

// With no job, cancel deletes the partial download in first and leaves the one in second. For a
// slug with nothing on disk, it still emits a cancelled event with zeros.
TEST_F(GameCommands, CancelWithoutAJobCleansTheFirstPartialDownloadOnly) {
    write_file(first() / "mon-jeu.zip.part", "a");
    write_file(second() / "mon-jeu.zip.part", "b");
    ASSERT_TRUE(cancel_game(h.context.jobs, *h.sink, "mon-jeu", h.env()));
    EXPECT_FALSE(fs::exists(first() / "mon-jeu.zip.part"));
    EXPECT_TRUE(fs::exists(second() / "mon-jeu.zip.part"));
    ASSERT_TRUE(cancel_game(h.context.jobs, *h.sink, "autre", h.env()));
    EXPECT_EQ(
        h.sink->payloads(),
        (std::vector<std::string>{
            R"({"slug":"mon-jeu","phase":"cancelled","done":0,"total":0,"speed":0.0,"error":null})",
            R"({"slug":"autre","phase":"cancelled","done":0,"total":0,"speed":0.0,"error":null})"}));
}

// Uninstall removes the game's copy in first, plus the partial download even though it sits in
// second. An absent slug also succeeds.
TEST_F(GameCommands, UninstallRemovesTheFirstCopyAndThePartialDownload) {
    put_game(first(), "mon-jeu", "1.0");
    put_game(second(), "mon-jeu", "0.9");
    write_file(second() / "mon-jeu.zip.part", "b");
    ASSERT_TRUE(uninstall_game("mon-jeu", h.env()));
    EXPECT_FALSE(fs::exists(first() / "mon-jeu"));
    EXPECT_TRUE(fs::exists(second() / "mon-jeu"));
    EXPECT_FALSE(fs::exists(second() / "mon-jeu.zip.part"));
    EXPECT_TRUE(uninstall_game("absent", h.env()));
}

// While RunningProgram keeps run.sh running, uninstall fails with game_running and touches neither
// the marker nor the partial download.
TEST_F(GameCommands, UninstallOfARunningGameIsRefused) {
    put_game(first(), "mon-jeu", "1.0");
    write_file(first() / "mon-jeu" / "run.sh", "#!/bin/sh\n");
    write_file(first() / "mon-jeu.zip.part", "a");
    platform::RunningProgram running(first() / "mon-jeu" / "run.sh");
    EXPECT_EQ(uninstall_game("mon-jeu", h.env()).error(), "game_running");
    EXPECT_TRUE(fs::exists(first() / "mon-jeu" / ".zumi.json"));
    EXPECT_TRUE(fs::exists(first() / "mon-jeu.zip.part")) << "left alone";
}

// The child half of the kill-and-resume case: downloads slowly into the given folders until the
// parent kills it. Skipped unless the parent started it.
constexpr std::uint64_t kChildRate = 25'000;
// The child takes its orders from variables set by the parent and downloads at 25,000 B/s. The
// long sleep keeps the process alive until the parent kills it.
TEST(KillAndResume, Child) {
    const char* url = std::getenv("ZUMI_CHILD_URL");
    const char* root = std::getenv("ZUMI_CHILD_ROOT");
    if (url == nullptr || root == nullptr) GTEST_SKIP() << "started by KillAndResume.Parent";
    testing::DownloadHarness h;
    h.context.rate.bucket->value.rate_bps = kChildRate;
    const std::string size = std::getenv("ZUMI_CHILD_SIZE");
    download_job(h.context, std::make_shared<JobControl>(),
                 DownloadOrder{.folder = root,
                               .slug = "mon-jeu",
                               .urls = {url},
                               .size = std::stoull(size),
                               .sha256 = std::getenv("ZUMI_CHILD_SHA"),
                               .launch = "bin/readme.txt",
                               .version = "2.0"});
    std::this_thread::sleep_for(1h);
}

TEST_F(GameCommands, KilledDownloadResumesFromItsPartialDownload) {
    ScriptedServer server;
    server.on("GET", "/game.zip", serve_bytes(kArchive));
    const fs::path part = first() / "mon-jeu.zip.part";

    // The child is this test program started afresh (this process has threads: nothing may run
    // between a fork and the start of the new program), its orders in its environment.
    std::vector<std::string> settings = {
        "ZUMI_CHILD_URL=" + server.url("/game.zip"), "ZUMI_CHILD_ROOT=" + first().string(),
        "ZUMI_CHILD_SIZE=" + std::to_string(kArchive.size()),
        "ZUMI_CHILD_SHA=" + testing::sha256_of(kArchive)};
    // The child's orders come first, followed by every variable of this process.
    for (char** variable = environ; *variable != nullptr; ++variable) settings.push_back(*variable);
    std::vector<char*> envp;
    for (std::string& setting : settings) envp.push_back(setting.data());
    envp.push_back(nullptr);
    // /proc/self/exe names this test binary, and the filter runs only the child case in it.
    char program[] = "/proc/self/exe";
    char filter[] = "--gtest_filter=KillAndResume.Child";
    char* argv[] = {program, filter, nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, program, nullptr, nullptr, argv, envp.data()), 0);
    std::error_code ec;
    // Reads as 0 until the child has created the part file.
    const auto written = [&] {
        const auto size = fs::file_size(part, ec);
        return ec ? 0 : size;
    };
    // A sixteenth of the archive: a fraction of a second into the ten it takes the child.
    testing::eventually([&] { return written() >= kArchive.size() / 16; });
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const auto left = fs::file_size(part, ec);
    ASSERT_FALSE(ec);
    ASSERT_GT(left, 0u);
    ASSERT_LT(left, kArchive.size());

    // The new install finds the partial file and resumes from it. Its last request asks for bytes
    // from left onward, and the unpacked game must hold the archive's files.
    ASSERT_TRUE(install("mon-jeu", server.url("/game.zip")));
    ASSERT_TRUE(h.wait_for_phase("installed"));
    EXPECT_EQ(server.requests().back().header("Range"), "bytes=" + std::to_string(left) + "-");
    EXPECT_EQ(file_contents(first() / "mon-jeu" / "bin" / "readme.txt"), "Bonjour");
    EXPECT_EQ(fs::file_size(first() / "mon-jeu" / "game.bin"), 256u * 1024);
}

}  // namespace
}  // namespace zumi
