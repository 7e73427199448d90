/*
 * Tests the installation-folder settings: reading and saving the folder list in game-folders.json,
 * the default games folder derived from environment variables, and choosing a new folder through a
 * scripted fake picker. Each fixture test runs in a scratch folder with HOME, XDG_CONFIG_HOME and
 * XDG_DATA_HOME all pointing into it. The picker is shown inline on the calling thread, so a
 * choice completes before choose returns. The tests check several outcomes: loading leaves the
 * file byte for byte as it was, failed saves and refused choices leave the old file with nothing
 * beside it, and an accepted choice goes to the front of the list.
 */
#include "client/src/downloads/folders.hpp"

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "client/config/app_identity.hpp"
#include "common/files/tests/hostile_files.hpp"
#include "common/files/tests/scratch_folder.hpp"
#include "shell/facilities/fakes/fake_folder_picker.hpp"

namespace zumi {
namespace {

namespace fs = std::filesystem;
using zumi::testing::file_contents;
using zumi::testing::names_in;
using zumi::testing::ScratchFolder;
using zumi::testing::write_file;

using Choice = std::expected<std::optional<std::string>, ErrorCode>;

// Builds an Environment lookup from a fixed map; any name missing from the map reads as unset
// (nullopt), so each test decides exactly which variables exist.
Environment environment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
}

// Shows the picker at once on the calling thread; the fake picker answers as scripted.
void run_inline(std::function<void()> fn) {
    fn();
}

// The fake picker with one scripted answer.
struct Picker {
    // Queues the single answer the fake gives. shown() counts requests, which lets a test prove
    // the picker never opened when the settings are broken.
    explicit Picker(shell::PickedFolder answer) { fake.answer_next(std::move(answer)); }
    shell::FakeFolderPicker fake;
    std::size_t shown() const { return fake.requests().size(); }
    shell::FolderPickerRequest last() const { return fake.requests().back(); }
};

class Folders : public ::testing::Test {
  protected:
    // All three variables point into the scratch folder, so settings land in <scratch>/config/<app
    // id>/game-folders.json and the default games folder is <scratch>/data/Zumi Store/Games.
    Folders()
        : env_(environment({{"HOME", scratch_.path().string()},
                            {"XDG_CONFIG_HOME", (scratch_ / "config").string()},
                            {"XDG_DATA_HOME", (scratch_ / "data").string()}})) {}

    fs::path settings() const {
        return scratch_ / "config" / kApplicationIdentifier / "game-folders.json";
    }
    std::string default_folder() const {
        return (scratch_ / "data" / "Zumi Store" / "Games").string();
    }
    // Writes the text exactly as given, without the checks that saving applies, so tests can plant
    // malformed or oversized lists.
    void write_settings(std::string_view text) {
        fs::create_directories(settings().parent_path());
        write_file(settings(), text);
    }
    fs::path make_folder(const std::string& name) {
        fs::create_directories(scratch_ / name);
        return scratch_ / name;
    }
    // Every fixture choice passes the same title; ChoosingAFolder checks that it reaches the
    // picker request.
    Choice choose(Picker& picker) {
        return choose_installation_folder(picker.fake, run_inline, "Choisir", env_);
    }

    // Declared before env_ because members initialise in declaration order, and env_'s initialiser
    // reads scratch_'s path.
    ScratchFolder scratch_;
    Environment env_;
};

// Paths compare equal after repeated separators, "." parts and a trailing slash are dropped. The
// comparison is case-sensitive and does not resolve "..", and a relative path never matches an
// absolute one. "/x" is absolute, while a relative path, a file URL and the empty string are not.
TEST(FolderPaths, SameFolder) {
    EXPECT_TRUE(same_folder("/a/Jeux", "/a/Jeux/"));
    EXPECT_TRUE(same_folder("/a//Jeux", "/a/./Jeux"));
    EXPECT_TRUE(same_folder("/", "//"));
    EXPECT_FALSE(same_folder("/a/jeux", "/a/Jeux"));
    EXPECT_FALSE(same_folder("/a/b/..", "/a"));
    EXPECT_FALSE(same_folder("/a", "a"));
    EXPECT_TRUE(is_absolute_path("/x"));
    EXPECT_FALSE(is_absolute_path("x/y"));
    EXPECT_FALSE(is_absolute_path("file:///x"));
    EXPECT_FALSE(is_absolute_path(""));
}

// The root is tried in order: <XDG_DATA_HOME>/Zumi Store/Games, then <HOME>/.local/share/Zumi
// Store/Games, then <TMPDIR>/Zumi Store/Games. A relative HOME is passed over, so the last case
// falls back to TMPDIR.
TEST(FolderPaths, DefaultFolderAndItsFallbacks) {
    EXPECT_EQ(default_games_root(environment({{"XDG_DATA_HOME", "/d"}, {"HOME", "/h"}})),
              fs::path("/d/Zumi Store/Games"));
    EXPECT_EQ(default_games_root(environment({{"HOME", "/h"}})),
              fs::path("/h/.local/share/Zumi Store/Games"));
    EXPECT_EQ(default_games_root(environment({{"TMPDIR", "/t"}})), fs::path("/t/Zumi Store/Games"));
    EXPECT_EQ(default_games_root(environment({{"HOME", "relative"}, {"TMPDIR", "/t"}})),
              fs::path("/t/Zumi Store/Games"));
}

// With no settings file, the list is the default folder alone, and reading does not create the
// file.
TEST_F(Folders, NoFileMeansTheDefaultFolderOnly) {
    EXPECT_EQ(installation_folder(env_), default_folder());
    EXPECT_EQ(install_folders(env_), FolderList{default_folder()});
    EXPECT_FALSE(fs::exists(settings()));
}

// TMPDIR alone gives a games root but no place for the settings file. Reading and choosing both
// fail with folder_settings_error, and the choice fails before the picker is shown.
TEST_F(Folders, UnresolvableSettingsFolder) {
    const Environment nowhere = environment({{"TMPDIR", scratch_.path().string()}});
    EXPECT_EQ(installation_folder(nowhere), std::unexpected("folder_settings_error"));
    Picker picker(scratch_.path().string());
    EXPECT_EQ(choose_installation_folder(picker.fake, run_inline, "t", nowhere),
              std::unexpected("folder_settings_error"));
    EXPECT_EQ(picker.shown(), 0u);
}

// The file must hold a JSON array of absolute path strings, with only whitespace around it. Any
// other shape fails the whole list; no bad entry is skipped. Duplicates are kept as written. The
// default folder is appended unless some entry names the same folder, as d + "/" and the //data/./
// spelling both do.
TEST_F(Folders, ReadingTheFile) {
    struct Case {
        std::string text;
        std::optional<FolderList> expected;  // nothing: "folder_settings_error"
    };
    const std::string d = default_folder();
    const Case cases[] = {
        {"[]", FolderList{d}},
        {R"(["/mnt/Jeux"])", FolderList{"/mnt/Jeux", d}},
        {" \n[\"/a\", \"/b\"]\t\r\n", FolderList{"/a", "/b", d}},
        {R"(["/a","/a"])", FolderList{"/a", "/a", d}},
        {"[\"" + d + "/\",\"/a\"]", FolderList{d + "/", "/a"}},
        {"[\"/a\",\"" + std::string(scratch_.path().string()) + "//data/./Zumi Store/Games\"]",
         FolderList{"/a", scratch_.path().string() + "//data/./Zumi Store/Games"}},
        {R"(["relative"])", std::nullopt},
        {R"(["/a","b"])", std::nullopt},
        {"[1]", std::nullopt},
        {R"({"a":"/b"})", std::nullopt},
        {R"("/a")", std::nullopt},
        {"", std::nullopt},
        {R"(["/a"] x)", std::nullopt},
        {R"(["/a")", std::nullopt},
        {"\xef\xbb\xbf[]", std::nullopt},
    };
    for (const Case& c : cases) {
        write_settings(c.text);
        const auto loaded = install_folders(env_);
        if (c.expected) {
            EXPECT_EQ(loaded, *c.expected) << c.text;
        } else {
            EXPECT_EQ(loaded, std::unexpected("folder_settings_error")) << c.text;
        }
        EXPECT_EQ(file_contents(settings()), c.text) << "loading never rewrites the file";
    }
}

// Each hostile kind from the test helpers replaces the settings file. Reading and choosing run
// under within_patience, so a call that never returns fails the test instead of hanging it. Both
// calls must fail, the picker must stay closed, and entry_at must show the entry unchanged.
TEST_F(Folders, AListThatIsNoSmallFileIsAnErrorAndIsNeverReplaced) {
    const std::string jeux = make_folder("Jeux").string();
    for (testing::Hostile kind : testing::kHostileKinds) {
        if (kind == testing::Hostile::dangling_link) continue;  // no file: below
        SCOPED_TRACE(testing::hostile_name(kind));
        ASSERT_TRUE(testing::make_hostile(settings(), kind));
        const auto before = testing::entry_at(settings());
        auto current = testing::within_patience([env = env_] { return installation_folder(env); });
        ASSERT_TRUE(current) << "the read did not end";
        EXPECT_EQ(*current, std::unexpected("folder_settings_error"));
        // The picker is held by shared_ptr and env_ is copied by value, so the lambda owns
        // everything it uses instead of referring to this loop's locals.
        auto picker = std::make_shared<Picker>(jeux);
        auto chosen = testing::within_patience([picker, env = env_] {
            return choose_installation_folder(picker->fake, run_inline, "Choisir", env);
        });
        ASSERT_TRUE(chosen) << "the choice did not end";
        EXPECT_EQ(*chosen, std::unexpected("folder_settings_error"));
        EXPECT_EQ(picker->shown(), 0u);
        EXPECT_EQ(testing::entry_at(settings()), before);
    }
    // A link that leads nowhere is no list yet; a link to a list is read.
    ASSERT_TRUE(testing::make_hostile(settings(), testing::Hostile::dangling_link));
    EXPECT_EQ(installation_folder(env_), default_folder());
    write_file(scratch_ / "kept.json", "[\"" + jeux + "\"]");
    // The dangling link is removed first, because create_symlink fails when an entry already
    // exists at the path.
    fs::remove(settings());
    fs::create_symlink(scratch_ / "kept.json", settings());
    EXPECT_EQ(installation_folder(env_), jeux);
}

// The list is over 64 KiB of text, about 80 bytes per entry. It must be read whole, and saving a
// new choice must keep all thousand entries, with the choice first and the default folder last.
TEST_F(Folders, AListOfAThousandFoldersReadsAndWrites) {
    FolderList folders;
    std::string text = "[";
    for (int i = 0; i < 1000; ++i) {
        folders.push_back(
            "/media/disque-externe/bibliotheque-de-jeux/collection-personnelle/dossier-" +
            std::to_string(i));
        text += (i == 0 ? "\"" : ",\"") + folders.back() + "\"";
    }
    text += "]";
    ASSERT_GT(text.size(), 64u * 1024);
    write_settings(text);
    folders.push_back(default_folder());
    EXPECT_EQ(install_folders(env_), folders);

    const fs::path jeux = make_folder("Jeux");
    Picker picker(jeux.string());
    EXPECT_EQ(choose(picker), Choice(jeux.string()));
    folders.insert(folders.begin(), jeux.string());
    EXPECT_EQ(install_folders(env_), folders);
}

TEST_F(Folders, AChoiceThatWouldOverfillTheListIsRefused) {
    // One long entry leaves no room for the default folder and a new choice.
    const std::string full = "[\"/" + std::string(kFoldersFileMaxBytes - 20, 'a') + "\"]";
    write_settings(full);
    ASSERT_TRUE(install_folders(env_));
    Picker picker(make_folder("Jeux").string());
    EXPECT_EQ(choose(picker), std::unexpected("folder_settings_error"));
    EXPECT_EQ(file_contents(settings()), full);
    EXPECT_EQ(names_in(settings().parent_path()), std::set<std::string>{"game-folders.json"});
}

// Saving puts the choice first and drops every entry naming the same folder: "/b/" and "/b" both
// go. The rest keep their order, and the default is appended when missing. Saving the same choice
// again gives the same bytes. Choosing d + "/" removes d itself. Quotes, backslashes and control
// bytes are written with JSON escapes.
TEST_F(Folders, SavingMovesTheChoiceToTheFront) {
    const std::string d = default_folder();
    write_settings(R"(["/a","/b/","/c","/b"])");
    ASSERT_TRUE(save_install_folders(settings(), d, "/b"));
    EXPECT_EQ(file_contents(settings()), "[\"/b\",\"/a\",\"/c\",\"" + d + "\"]");
    ASSERT_TRUE(save_install_folders(settings(), d, "/b"));
    EXPECT_EQ(file_contents(settings()), "[\"/b\",\"/a\",\"/c\",\"" + d + "\"]");
    ASSERT_TRUE(save_install_folders(settings(), d, d + "/"));
    EXPECT_EQ(file_contents(settings()), "[\"" + d + "/\",\"/b\",\"/a\",\"/c\"]");
    ASSERT_TRUE(save_install_folders(settings(), d, "/q\"uote\\d\x01"));
    EXPECT_TRUE(file_contents(settings())->starts_with(R"(["/q\"uote\\d\u0001",)"));
}

// Two cases make save fail with folder_settings_error: a choice it refuses, and an existing list
// that does not parse. Either way the old bytes stay and no extra file is left in the settings
// folder.
TEST_F(Folders, FailedSaveKeepsTheOldFile) {
    write_settings(R"(["/a"])");
    EXPECT_EQ(save_install_folders(settings(), default_folder(), "/bad\xff"),
              std::unexpected("folder_settings_error"));
    EXPECT_EQ(file_contents(settings()), R"(["/a"])");
    write_settings("[1]");
    EXPECT_EQ(save_install_folders(settings(), default_folder(), "/b"),
              std::unexpected("folder_settings_error"));
    EXPECT_EQ(file_contents(settings()), "[1]");
    EXPECT_EQ(names_in(settings().parent_path()), std::set<std::string>{"game-folders.json"});
}

// An accepted choice is saved ahead of the default folder and becomes the current installation
// folder. Nothing is written into the chosen folder itself.
TEST_F(Folders, ChoosingAFolder) {
    const fs::path jeux = make_folder("Jeux");
    Picker picker(jeux.string());
    EXPECT_EQ(choose(picker), Choice(jeux.string()));
    EXPECT_EQ(picker.last().title, "Choisir");
    EXPECT_EQ(installation_folder(env_), jeux.string());
    EXPECT_EQ(file_contents(settings()),
              "[\"" + jeux.string() + "\",\"" + default_folder() + "\"]");
    EXPECT_EQ(names_in(jeux), std::set<std::string>{});
}

// Closing the picker (a nullopt answer) succeeds with no folder, and the settings file is not
// created.
TEST_F(Folders, ClosingThePickerChangesNothing) {
    Picker picker(std::nullopt);
    EXPECT_EQ(choose(picker), Choice(std::nullopt));
    EXPECT_EQ(picker.shown(), 1u);
    EXPECT_FALSE(fs::exists(settings()));
}

// The first saved entry no longer exists, so the picker opens at its deepest existing ancestor,
// kept.
TEST_F(Folders, PickerStartsInTheDeepestExistingFolder) {
    const fs::path kept = make_folder("kept");
    write_settings("[\"" + (kept / "gone" / "deeper").string() + "\"]");
    Picker picker(std::nullopt);
    choose(picker);
    EXPECT_EQ(picker.last().start_folder, kept.string());
}

// A relative path, a URL, a missing path, a regular file or /proc give folder_unwritable. A game
// folder (one holding a .zumi.json file), or anything below one, gives folder_inside_game. A
// directory named .zumi.json is no marker, so the last choice succeeds and the list grows to two
// entries.
TEST_F(Folders, RefusedChoices) {
    const fs::path game = make_folder("Jeux/mon-jeu");
    write_file(game / ".zumi.json", "anything");
    make_folder("Jeux/mon-jeu/data/deep");
    write_file(scratch_ / "file", "x");
    make_folder("Jeux/marker-folder/.zumi.json");
    struct Case {
        std::string picked;
        const char* code;
    };
    const Case cases[] = {
        {"relative/path", "folder_unwritable"},
        {"sftp://host/Jeux", "folder_unwritable"},
        {(scratch_ / "missing").string(), "folder_unwritable"},
        {(scratch_ / "file").string(), "folder_unwritable"},
        {"/proc", "folder_unwritable"},
        {game.string(), "folder_inside_game"},
        {(game / "data" / "deep").string(), "folder_inside_game"},
    };
    for (const Case& c : cases) {
        Picker picker(c.picked);
        EXPECT_EQ(choose(picker), std::unexpected(c.code)) << c.picked;
    }
    Picker marker_folder((scratch_ / "Jeux" / "marker-folder").string());
    EXPECT_TRUE(choose(marker_folder)) << "a folder named .zumi.json is no marker";
    EXPECT_EQ(install_folders(env_)->size(), 2u);
}

// An unreadable list fails the choice before the picker opens, and the new folder is not written
// over it.
TEST_F(Folders, BrokenListIsNeverRepairedByAChoice) {
    write_settings(R"(["relative"])");
    Picker picker(make_folder("Jeux").string());
    EXPECT_EQ(choose(picker), std::unexpected("folder_settings_error"));
    EXPECT_EQ(picker.shown(), 0u);
    EXPECT_EQ(file_contents(settings()), R"(["relative"])");
}

// Eight threads choose different folders at once. All eight must end up in the file, and the
// default makes nine; a save that read the list before another thread wrote it would drop an
// entry.
TEST_F(Folders, ConcurrentChoicesKeepEveryEntry) {
    constexpr int kChoices = 8;
    std::vector<std::thread> threads;
    for (int i = 0; i < kChoices; ++i) {
        const std::string folder = make_folder("f" + std::to_string(i)).string();
        threads.emplace_back([this, folder] {
            Picker picker(folder);
            EXPECT_EQ(choose(picker), Choice(folder));
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(install_folders(env_)->size(), kChoices + 1u);
}

}  // namespace
}  // namespace zumi
