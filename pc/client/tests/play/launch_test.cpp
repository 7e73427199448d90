/*
 * Exercises launch_game end to end by installing a shell-script game under a game root and
 * starting it through a LaunchContext built from the fixture's Presence, WaitingSink, Runtime, an
 * HTTP client and the test folders. The script records its working folder and $0, touches
 * started-<pid>, and loops until quit-<pid> appears, so the fixture can tell copies apart and end
 * each one alone. After an exit the tests check the game-exited event, the presence slot and its
 * wake, and the play-time record, queued or sent. Further tests cover which installation folder
 * wins, how launch paths resolve, the failure answers, minute rounding and the slug rule.
 */
#include "client/src/play/launch.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include "client/src/play/playtime_file.hpp"
#include "client/src/downloads/slug.hpp"
#include "client/tests/client_folders.hpp"
#include "client/tests/waiting_sink.hpp"
#include "common/runtime/tests/eventually.hpp"
#include "testkit/scripted_server.hpp"

namespace zumi {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using testing::file_contents;
using testing::write_file;

using testing::kPatience;

using testing::WaitingSink;

// The test game: notes its working folder and the path it was started as, announces itself
// with a file named after its process id, and runs until the test drops a "quit" file for it
// (or its folder is gone, when a failed test left it running).
constexpr std::string_view kGameScript =
    "#!/bin/sh\n"
    "pwd > cwd.txt\n"
    "echo \"$0\" > program.txt\n"
    "touch \"started-$$\"\n"
    "while [ ! -e \"quit-$$\" ] && [ -e cwd.txt ]; do sleep 0.01; done\n";

class LaunchTest : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order after TearDown, so shutting the runtime down here
    // happens while events, presence and folders still exist.
    void TearDown() override { runtime.shutdown(); }

    // A fresh context with a new HTTP client aimed at api_base is made on each call, so a test
    // that points api_base at a ScriptedServer before launching is heard by that server.
    LaunchContext context() {
        return {presence, events, &runtime,
                {*http::HttpClient::create({.user_agent = "ZumiStore/0.1.0"}), api_base},
                folders.env()};
    }
    // The root that tests install into when no game-folders.json is written; games placed here are
    // found without any folder settings.
    fs::path default_root() const { return folders.scratch("data") / "Zumi Store" / "Games"; }

    // A game folder with its install marker and the test game at bin/run.sh.
    fs::path install(const fs::path& root, std::string_view slug,
                     std::string_view launch = "bin/run.sh") const {
        const fs::path game = root / slug;
        fs::create_directories(game / "bin");
        // The launch path is spliced into the JSON unescaped, so the C++ text must already be
        // valid JSON string content.
        write_file(game / ".zumi.json",
                   R"({"version":"1.0","launch":")" + std::string(launch) + R"("})");
        write_file(game / "bin" / "run.sh", kGameScript);
        // The script must be executable to be started as a program.
        fs::permissions(game / "bin" / "run.sh", fs::perms(0755));
        return game;
    }

    // The process ids of the copies of the game started so far, once there are `count`.
    std::vector<std::string> started(const fs::path& game, std::size_t count) const {
        std::vector<std::string> pids;
        // The folder is rescanned on each poll, and pids is cleared first so a retry does not
        // count names twice. The 8 dropped characters are "started-", leaving the process id. With
        // count 0 the first scan returns whatever copies already exist.
        testing::eventually(
            [&] {
                pids.clear();
                for (const auto& entry : fs::directory_iterator(game)) {
                    const std::string name = entry.path().filename().string();
                    if (name.starts_with("started-")) pids.push_back(name.substr(8));
                }
                return pids.size() >= count;
            },
            kPatience);
        return pids;
    }
    static void quit(const fs::path& game, const std::string& pid) {
        write_file(game / ("quit-" + pid), "");
    }
    // Launches and waits until the game runs; gives its process id.
    std::string launch_and_wait(const fs::path& game, std::string_view slug) {
        // Counting the copies already started lets a second launch of the same game wait for
        // exactly one more. known_pids then picks the id not handed out before, since directory
        // order says nothing of which copy is newest.
        const std::size_t before = started(game, 0).size();
        EXPECT_TRUE(launch_game(context(), slug).has_value());
        auto pids = started(game, before + 1);
        EXPECT_EQ(pids.size(), before + 1);
        for (const auto& pid : pids) {
            if (!known_pids.contains(pid)) {
                known_pids.insert(pid);
                return pid;
            }
        }
        return {};
    }
    // Waits until the play-time tasks have queued `count` records.
    bool queued_records(std::size_t count) const {
        return testing::eventually(
            [&] { return load_pending_playtime(folders.env()).size() >= count; }, kPatience);
    }
    // A zero timeout polls without blocking, so this tells whether a wake is pending at that
    // moment.
    bool has_stored_wake() const { return presence.wake->wait_for(0ms); }

    testing::ClientFolders folders;
    // Tests that need a server overwrite this before their first call to context().
    std::string api_base = std::string(kDefaultApiBaseUrl);  // what a test without a server uses
    Presence presence;
    std::shared_ptr<WaitingSink> events = std::make_shared<WaitingSink>();
    Runtime runtime;
    std::set<std::string> known_pids;
};

TEST_F(LaunchTest, RunsTheGameInItsFolderAndReportsItsEnd) {
    const fs::path game = install(default_root(), "jeu");
    const std::string pid = launch_and_wait(game, "jeu");

    // canonical resolves any symlinks in the scratch path, so the comparison matches what pwd and
    // $0 report for the resolved game folder.
    EXPECT_EQ(file_contents(game / "cwd.txt"), fs::canonical(game).string() + "\n");
    EXPECT_EQ(file_contents(game / "program.txt"),
              fs::canonical(game / "bin" / "run.sh").string() + "\n");
    EXPECT_EQ(presence.game->get(), "jeu");
    EXPECT_TRUE(has_stored_wake()) << "the heartbeat is woken at launch";
    // No event is sent while the game is still running.
    EXPECT_TRUE(events->events().empty());

    quit(game, pid);
    ASSERT_TRUE(events->wait_for(1));
    // The run lasts well under 30 seconds, so minutes_played rounds it to 0.
    EXPECT_THAT(events->events(), ElementsAre(R"(game-exited {"slug":"jeu","minutes":0})"));
    EXPECT_EQ(presence.game->get(), std::nullopt);
    EXPECT_TRUE(has_stored_wake()) << "and at the end";

    // Signed out: the record stays queued.
    EXPECT_TRUE(queued_records(1));
    EXPECT_EQ(file_contents(folders.local_data() / kPlaytimeFileName),
              R"([{"slug":"jeu","minutes":0}])");
}

// With a token stored, the exit's record is posted rather than kept. shutdown waits for the
// runtime's tasks, after which the queue file no longer exists.
TEST_F(LaunchTest, PlayTimeOfARunReachesTheServerWhenSignedIn) {
    testkit::ScriptedServer server;
    api_base = server.url();
    server.on("POST", "/api/v1/me/playtime", testkit::reply(204));
    folders.sign_in("tok");
    const fs::path game = install(default_root(), "jeu");

    quit(game, launch_and_wait(game, "jeu"));
    ASSERT_TRUE(server.wait_for_requests(1, kPatience));
    EXPECT_EQ(server.requests()[0].body, R"({"minutes":0,"slug":"jeu"})");
    runtime.shutdown();
    EXPECT_FALSE(fs::exists(folders.local_data() / kPlaytimeFileName));
}

// The slot always names the latest launch, and only the exit of the game it names clears it.
TEST_F(LaunchTest, TheSlotNamesTheLastLaunchedGameUntilItEnds) {
    const fs::path a = install(default_root(), "jeu-a");
    const fs::path b = install(default_root(), "jeu-b");
    const std::string pid_a = launch_and_wait(a, "jeu-a");
    const std::string pid_b = launch_and_wait(b, "jeu-b");
    EXPECT_EQ(presence.game->get(), "jeu-b");

    quit(a, pid_a);
    ASSERT_TRUE(events->wait_for(1));
    EXPECT_EQ(presence.game->get(), "jeu-b") << "an earlier game's end leaves the slot";

    quit(b, pid_b);
    ASSERT_TRUE(events->wait_for(2));
    EXPECT_EQ(presence.game->get(), std::nullopt);
}

// The slot names the slug, not a process, so the first copy's exit clears it. Each copy still
// queues its own record, giving two.
TEST_F(LaunchTest, TwoCopiesOfOneGameEachReportTheirEnd) {
    const fs::path game = install(default_root(), "jeu");
    const std::string first = launch_and_wait(game, "jeu");
    const std::string second = launch_and_wait(game, "jeu");

    quit(game, first);
    ASSERT_TRUE(events->wait_for(1));
    EXPECT_EQ(presence.game->get(), std::nullopt) << "the slot named the game: cleared";
    quit(game, second);
    ASSERT_TRUE(events->wait_for(2));

    EXPECT_TRUE(queued_records(2));
}

// game-folders.json lists first_root, and its copy of jeu is the one run even though the default
// root holds one too.
TEST_F(LaunchTest, TheEarliestInstallationFolderWins) {
    const fs::path first_root = folders.scratch("first");
    const fs::path early = install(first_root, "jeu");
    install(default_root(), "jeu");
    fs::create_directories(folders.roaming_data());
    write_file(folders.roaming_data() / "game-folders.json", "[\"" + first_root.string() + "\"]");

    quit(early, launch_and_wait(early, "jeu"));
    ASSERT_TRUE(events->wait_for(1));
    EXPECT_EQ(file_contents(early / "cwd.txt"), fs::canonical(early).string() + "\n");
}

// outside.sh touches outside-ran next to itself when run. The final checks prove that no case ran
// it, either at the root or through jeu-2. A plain prefix test on jeu's path would also match
// jeu-2.
TEST_F(LaunchTest, LaunchFilesAreResolvedInsideTheGameFolder) {
    const fs::path root = default_root();
    fs::create_directories(root);
    // Started, they would leave this mark.
    write_file(root / "outside.sh", "#!/bin/sh\ntouch \"$(dirname \"$0\")/outside-ran\"\n");
    fs::permissions(root / "outside.sh", fs::perms(0755));
    install(root, "jeu");  // "jeu-2" below merely begins with its name
    fs::create_directories(root / "jeu-2");
    fs::copy_file(root / "outside.sh", root / "jeu-2" / "run.sh");

    struct Case {
        std::string launch;
        std::string answer;  // empty: started
    };
    // Backslash separators and redundant ./, .. and // segments resolve to bin/run.sh inside the
    // folder. Paths leading out of the folder, absolute paths, a directory, an empty path and a
    // missing file all answer not_installed. A text file, or an executable file that is no
    // runnable program, answers launch_failed.
    const Case cases[] = {
        {"bin/run.sh", ""},
        {"bin\\\\run.sh", ""},
        {"./bin/../bin//run.sh", ""},
        {"inside-link", ""},
        {"../outside.sh", "not_installed"},
        {"..\\\\jeu-2\\\\run.sh", "not_installed"},
        {(root / "outside.sh").string(), "not_installed"},
        {"outside-link", "not_installed"},
        {"bin", "not_installed"},
        {"", "not_installed"},
        {"missing.sh", "not_installed"},
        {"notes.txt", "launch_failed"},
        {"data.bin", "launch_failed"},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string slug = "case-" + std::to_string(index++);
        const fs::path game = install(root, slug, c.launch);
        // inside-link resolves inside the game folder and is accepted, while outside-link resolves
        // to outside.sh and is refused, so a link is judged by its target.
        fs::create_symlink(game / "bin" / "run.sh", game / "inside-link");
        fs::create_symlink(root / "outside.sh", game / "outside-link");
        write_file(game / "notes.txt", "not a program\n");
        write_file(game / "data.bin",
                   "\x7f"
                   "ELF garbage");
        fs::permissions(game / "data.bin", fs::perms(0755));

        if (c.answer.empty()) {
            quit(game, launch_and_wait(game, slug));
            ASSERT_TRUE(events->wait_for(1)) << c.launch;
            // Each started case gets a new sink, so the next wait_for(1) counts only that case's
            // exit. Contexts made from here on use the new sink.
            events = std::make_shared<WaitingSink>();
            EXPECT_EQ(file_contents(game / "program.txt"),
                      fs::canonical(game / "bin" / "run.sh").string() + "\n")
                << c.launch << ": the resolved file is what runs";
        } else {
            auto answer = launch_game(context(), slug);
            ASSERT_FALSE(answer.has_value()) << c.launch;
            EXPECT_EQ(answer.error(), c.answer) << c.launch;
        }
    }
    EXPECT_FALSE(fs::exists(root / "outside-ran"));
    EXPECT_FALSE(fs::exists(root / "jeu-2" / "outside-ran"));
}

TEST_F(LaunchTest, FailuresChangeNothing) {
    const fs::path root = default_root();
    install(root, "jeu", "notes.txt");
    write_file(root / "jeu" / "notes.txt", "text");
    fs::create_directories(root / "sans-marqueur");
    fs::create_symlink(install(folders.scratch("elsewhere"), "lien"), root / "lien");
    struct Case {
        std::string slug;
        std::string answer;
    };
    // An uppercase or empty slug is refused before any lookup. A missing folder, a folder without
    // a marker, or a root entry that is a symlink to a game elsewhere give not_installed. A marker
    // naming a text file gives launch_failed.
    const Case cases[] = {
        {"Jeu", "invalid_slug"},     {"", "invalid_slug"},
        {"absent", "not_installed"}, {"sans-marqueur", "not_installed"},
        {"lien", "not_installed"},   {"jeu", "launch_failed"},
    };
    for (const Case& c : cases) {
        auto answer = launch_game(context(), c.slug);
        ASSERT_FALSE(answer.has_value()) << c.slug;
        EXPECT_EQ(answer.error(), c.answer) << c.slug;
    }
    fs::create_directories(folders.roaming_data());
    write_file(folders.roaming_data() / "game-folders.json", "[\"relative\"]");
    // With a relative root in the settings, the same jeu that answered launch_failed above now
    // answers folder_settings_error.
    EXPECT_EQ(launch_game(context(), "jeu"), std::unexpected(std::string("folder_settings_error")));

    // No failed attempt set the slot, stored a wake, emitted an event or queued a record.
    EXPECT_EQ(presence.game->get(), std::nullopt);
    EXPECT_FALSE(has_stored_wake());
    runtime.shutdown();
    EXPECT_TRUE(events->events().empty());
    EXPECT_FALSE(fs::exists(folders.local_data() / kPlaytimeFileName));
}

// Half a minute rounds up: 29 s gives 0, 30 s gives 1, 89 s gives 1, 90 s gives 2, and 30 hours
// (108000 s) gives 1800.
TEST(MinutesPlayed, RoundsToTheNearestMinute) {
    const std::pair<long, std::uint64_t> cases[] = {
        {0, 0}, {29, 0}, {30, 1}, {89, 1}, {90, 2}, {30 * 3600, 1800},
    };
    for (auto [seconds, minutes] : cases) {
        EXPECT_EQ(minutes_played(std::chrono::seconds(seconds)), minutes) << seconds;
    }
}

TEST(Slug, Rule) {
    // The accepted slugs use lowercase letters, digits and hyphens, even a lone hyphen. Uppercase,
    // underscores, spaces, non-ASCII bytes, slashes and dots are refused with invalid_slug.
    for (std::string_view valid : {"jeu-1", "1", "-", "a-b-c"}) {
        EXPECT_TRUE(validate_slug(valid).has_value()) << valid;
    }
    for (std::string_view invalid : {"", "Jeu", "jeu_1", "jeu 1",
                                     "\xc4\xb5"
                                     "eu",
                                     "a/b", ".."}) {
        EXPECT_EQ(validate_slug(invalid), std::unexpected(std::string("invalid_slug"))) << invalid;
    }
}

}  // namespace
}  // namespace zumi
