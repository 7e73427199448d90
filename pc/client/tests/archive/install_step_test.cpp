/*
 * Drives install_archive end to end inside a scratch folder. The fixture writes a zip as the
 * partial download and passes its SHA-256 digest, then inspects the game folder, its marker, file
 * modes, the sink's recorded events and whatever else is left in the installation folder. Success
 * leaves only the game folder and removes the partial download. A running game, a folder conflict
 * or a failing archive keeps the partial download and leaves nothing new beside it, while a digest
 * mismatch deletes it. The helpers part_file_path, sha256_file_hex and check_install_folder are
 * covered too.
 */
#include "client/src/archive/install_step.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "common/files/file_digest.hpp"
#include "client/tests/recording_sink.hpp"
#include "client/tests/zip_fixture.hpp"
#include "common/files/tests/scratch_folder.hpp"
#include "platform/running_programs.hpp"

namespace zumi {
namespace {

namespace fs = std::filesystem;
using testing::build_zip;
using testing::FixtureEntry;
using zumi::testing::file_contents;
using zumi::testing::names_in;
using zumi::testing::ScratchFolder;
using zumi::testing::write_file;

// The slug also appears literally in extract_event's JSON and in the unpacking folder names below,
// so they must change together.
constexpr const char* kSlug = "mon-jeu";

// Builds the exact payload the sink should record for one extracted entry. done is the entry's
// position in archive order and total counts every entry, skipped ones included; speed is expected
// to be 0.0.
std::string extract_event(std::uint64_t done, std::uint64_t total) {
    return R"({"slug":"mon-jeu","phase":"extract","done":)" + std::to_string(done) +
           ",\"total\":" + std::to_string(total) + R"(,"speed":0.0,"error":null})";
}

// lstat does not follow links, so an installed 'link' entry reports its own mode and can be shown
// to be a regular file.
mode_t mode_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode;
}

// umask can only be read by setting it, so the mask is swapped for 0 and put straight back.
// Expected modes use it because new files have their mode reduced by it.
mode_t process_umask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// An installation folder inside a scratch folder, so that anything escaping it shows.
class InstallStep : public ::testing::Test {
  protected:
    fs::path folder() const { return scratch_ / "Games"; }
    fs::path game() const { return folder() / kSlug; }
    // The partial download lives beside the game folder, named after the slug.
    fs::path part() const { return part_file_path(folder(), kSlug); }

    // Only the installation folder is made; the game folder must not exist until a test or the
    // install creates it.
    void SetUp() override { fs::create_directory(folder()); }

    // Writes the partial download and gives its digest.
    std::string put_archive(const std::string& bytes) {
        write_file(part(), bytes);
        // The digest comes from the file as written, so install sees a match unless a test passes
        // a different one.
        return *sha256_file_hex(part());
    }

    std::expected<void, ErrorCode> install(std::string_view digest) {
        // Every install uses launch path bin\game and version 1.2, which is why the expected
        // markers read {"version":"1.2","launch":"bin\\game"}.
        return install_archive(sink_, folder(), kSlug, digest, "bin\\game", "1.2");
    }

    // Everything in the installation folder except the partial download.
    std::set<std::string> leftovers() const {
        // names_in lists direct children only; removing the partial download lets refusal tests
        // check that nothing else appeared.
        auto names = names_in(folder());
        names.erase(part().filename().string());
        return names;
    }

    ScratchFolder scratch_;
    testing::RecordingSink sink_;
};

TEST_F(InstallStep, PartialDownloadPathNamesTheSlug) {
    EXPECT_EQ(part_file_path("/jeux", "abc"), fs::path("/jeux/abc.zip.part"));
}

TEST_F(InstallStep, DigestOfAKnownText) {
    write_file(scratch_ / "abc", "abc");
    // This is the standard SHA-256 test vector for "abc", in lowercase hex. A missing file gives
    // DigestFailure::open as the error.
    EXPECT_EQ(sha256_file_hex(scratch_ / "abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha256_file_hex(scratch_ / "missing").error(), DigestFailure::open);
}

TEST_F(InstallStep, InstallsFilesFoldersModesAndMarker) {
    const std::string big(300000, 'g');
    // bin/game carries setuid and setgid bits, link carries a symlink mode aimed at /etc/passwd,
    // saves/ is a folder entry, the backslash name must become nested folders, and the archive's
    // own .zumi.json must give way to the installer's marker.
    const std::string digest = put_archive(build_zip({
        {.name = "bin/game", .data = big, .unix_mode = 0106755},
        {.name = "readme.txt", .data = "lisez-moi", .method = 0, .unix_mode = 0100644},
        {.name = "saves/", .data = ""},
        {.name = "link", .data = "/etc/passwd", .unix_mode = 0120777},
        {.name = "dir\\sub\\f.txt", .data = "nested"},
        {.name = ".zumi.json", .data = R"({"version":"evil","launch":"x"})"},
        {.name = "notes.txt", .data = "no mode"},
    }));

    ASSERT_TRUE(install(digest));

    EXPECT_EQ(file_contents(game() / "bin" / "game"), big);
    EXPECT_EQ(file_contents(game() / "readme.txt"), "lisez-moi");
    EXPECT_TRUE(fs::is_directory(game() / "saves"));
    EXPECT_EQ(file_contents(game() / "link"), "/etc/passwd");
    // A symlink entry becomes a regular file holding the link text, so nothing outside the game
    // folder is reachable through it.
    EXPECT_TRUE(S_ISREG(mode_of(game() / "link")));
    EXPECT_EQ(file_contents(game() / "dir" / "sub" / "f.txt"), "nested");
    EXPECT_EQ(file_contents(game() / ".zumi.json"), R"({"version":"1.2","launch":"bin\\game"})");

    // Only the executable bit survives from archive modes. 06755 becomes 0777 minus the umask,
    // losing setuid and setgid, while 0644, the symlink mode and a missing mode all become 0666
    // minus the umask. With umask 022 that gives 0755 and 0644.
    const mode_t mask = process_umask();
    EXPECT_EQ(mode_of(game() / "bin" / "game") & 07777, 0777 & ~mask);
    EXPECT_EQ(mode_of(game() / "readme.txt") & 07777, 0666 & ~mask);
    EXPECT_EQ(mode_of(game() / "link") & 07777, 0666 & ~mask);
    EXPECT_EQ(mode_of(game() / "notes.txt") & 07777, 0666 & ~mask);

    EXPECT_FALSE(fs::exists(part()));
    EXPECT_EQ(names_in(folder()), std::set<std::string>{kSlug});
    std::vector<std::string> expected;
    // Seven entries give seven events, numbered 1 to 7 of 7, including the folder entry and the
    // replaced marker entry.
    for (int i = 1; i <= 7; ++i) expected.push_back(extract_event(i, 7));
    EXPECT_EQ(sink_.payloads(), expected);
}

TEST_F(InstallStep, RemovesUnpackingFoldersAnInterruptedInstallLeftBehind) {
    // A leftover of this game is a dot, the slug, ".unpacking-" and a six character suffix. The
    // three near misses below differ in slug, suffix or leading dot, and they must survive the
    // install.
    const fs::path leftover = folder() / ".mon-jeu.unpacking-a1B2c3";
    fs::create_directories(leftover / "bin");
    write_file(leftover / "bin" / "game", "half written");
    // Not this game's unpacking folders: left alone.
    const std::set<std::string> others = {".autre-jeu.unpacking-a1B2c3", ".mon-jeu.unpacking-x",
                                          "mon-jeu.unpacking-a1B2c3"};
    for (const auto& name : others) fs::create_directory(folder() / name);
    const std::string digest = put_archive(build_zip({{.name = "a.txt", .data = "a"}}));

    ASSERT_TRUE(install(digest));
    auto expected = others;
    expected.insert(kSlug);
    EXPECT_EQ(names_in(folder()), expected);
}

TEST_F(InstallStep, ReplacesAnInstalledVersion) {
    // A folder holding a marker counts as an installed version and is replaced wholesale, so the
    // old subfolder must vanish and the marker must show the new version.
    fs::create_directories(game() / "old");
    write_file(game() / "old" / "file", "old");
    write_file(game() / ".zumi.json", R"({"version":"1.0","launch":"x"})");
    const std::string digest = put_archive(build_zip({{.name = "new.txt", .data = "new"}}));

    ASSERT_TRUE(install(digest));
    EXPECT_EQ(names_in(game()), (std::set<std::string>{".zumi.json", "new.txt"}));
    EXPECT_EQ(file_contents(game() / ".zumi.json"), R"({"version":"1.2","launch":"bin\\game"})");
}

TEST_F(InstallStep, RunningGameKeepsItsFolder) {
    fs::create_directories(game() / "bin");
    write_file(game() / "bin" / "game", "running");
    write_file(game() / ".zumi.json", R"({"version":"1.0","launch":"bin/game"})");
    // While this object exists, install sees a program from the game folder as running. It must
    // refuse with game_running and change nothing, not even the partial download.
    const platform::RunningProgram running(game() / "bin" / "game");
    const std::string digest = put_archive(build_zip({{.name = "new.txt", .data = "new"}}));

    EXPECT_EQ(install(digest), std::unexpected("game_running"));
    EXPECT_EQ(file_contents(game() / "bin" / "game"), "running");
    EXPECT_EQ(file_contents(game() / ".zumi.json"), R"({"version":"1.0","launch":"bin/game"})");
    EXPECT_TRUE(fs::exists(part()));
    EXPECT_EQ(leftovers(), std::set<std::string>{kSlug});
}

TEST_F(InstallStep, NeverInstallsOverSomethingElse) {
    const std::string archive = build_zip({{.name = "a", .data = "a"}});
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"folder without marker",
         [](const fs::path& game) {
             fs::create_directory(game);
             write_file(game / "mine.txt", "keep");
         }},
        {"file", [](const fs::path& game) { write_file(game, "keep"); }},
        {"link to an installed game",
         [](const fs::path& game) {
             // The real game sits in the scratch folder outside the installation folder, so
             // installing through the link would touch it; the check after the loop proves its
             // marker is unchanged.
             const fs::path real = game.parent_path().parent_path() / "real";
             fs::create_directory(real);
             write_file(real / ".zumi.json", R"({"version":"1","launch":"x"})");
             fs::create_directory_symlink(real, game);
         }},
    };
    for (const Case& c : cases) {
        std::error_code ignored;
        // Each case starts from a missing game folder. Errors are ignored because the first case
        // finds nothing to remove.
        fs::remove_all(game(), ignored);
        c.make(game());
        // symlink_status does not follow links, so in the link case this proves the link itself
        // stays a link and is not replaced by a folder.
        const auto before = fs::symlink_status(game()).type();
        EXPECT_EQ(install(put_archive(archive)), std::unexpected("game_folder_conflict")) << c.what;
        EXPECT_TRUE(fs::exists(part())) << c.what;
        EXPECT_EQ(leftovers(), std::set<std::string>{kSlug}) << c.what;
        EXPECT_EQ(fs::symlink_status(game()).type(), before) << c.what;
    }
    EXPECT_EQ(file_contents(scratch_ / "real" / ".zumi.json"), R"({"version":"1","launch":"x"})");
}

TEST_F(InstallStep, ArchiveWithoutAMatchingDigestIsDeleted) {
    const std::string archive = build_zip({{.name = "a", .data = "a"}});
    const std::string digest = put_archive(archive);
    std::string upper = digest;
    for (char& c : upper) c = static_cast<char>(toupper(c));
    const std::string wrong = std::string(64, '0');
    // Only the exact lowercase 64-digit hex matches; uppercase, empty, padded, 63-digit and
    // "sha256:"-prefixed strings are all mismatches. A mismatch deletes the partial download, so
    // it is rewritten before each try.
    for (const std::string& expected : {wrong, upper, std::string(), " " + digest, digest + " ",
                                        digest.substr(0, 63), std::string("sha256:") + digest}) {
        put_archive(archive);
        EXPECT_EQ(install(expected), std::unexpected("corrupted")) << expected;
        EXPECT_FALSE(fs::exists(part())) << expected;
        EXPECT_TRUE(names_in(folder()).empty()) << expected;
    }
    // A mismatch stops the install before any entry is extracted, so not a single progress event
    // is recorded.
    EXPECT_TRUE(sink_.events().empty());
}

TEST_F(InstallStep, MissingPartialDownloadIsADiskError) {
    // With no partial download there is nothing to hash, which is reported as disk_error rather
    // than corrupted, and no game folder is made.
    EXPECT_EQ(install(std::string(64, '0')), std::unexpected("disk_error"));
    EXPECT_TRUE(names_in(folder()).empty());
}

// One broken archive: its description, the bytes to install and the error code install must
// return.
struct BadArchive {
    const char* what;
    std::string bytes;
    const char* code;
};
// Lets gtest name a failing parameter by its description instead of dumping its bytes.
void PrintTo(const BadArchive& c, std::ostream* os) {
    *os << c.what;
}

class InstallStepFailure : public InstallStep, public ::testing::WithParamInterface<BadArchive> {};

// Whatever fails, the partial download stays, and neither a game folder nor an unpacking folder
// remains.
TEST_P(InstallStepFailure, LeavesThePartialDownloadAndNoFolder) {
    EXPECT_EQ(install(put_archive(GetParam().bytes)), std::unexpected(GetParam().code));
    EXPECT_TRUE(fs::exists(part()));
    EXPECT_TRUE(leftovers().empty());
}

const FixtureEntry kGood = {.name = "good.txt", .data = "fine"};
const std::string kLong(40000, 'L');

// Non-zip bytes, a missing end record, encryption, an unknown method, a bad local header and data
// longer than declared are expected as corrupted. A CRC mismatch, damaged deflate data, short data
// and path clashes are expected as disk_error. An encrypted entry fails the install even though
// its unsafe name would otherwise be skipped, and "a/.." has no components, so it names the game
// folder itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstallStepFailure,
    ::testing::Values(
        BadArchive{"not a zip", "plain text, no archive", "corrupted"},
        BadArchive{"no end record", build_zip({kGood}, {.no_end = true}), "corrupted"},
        BadArchive{"encrypted", build_zip({kGood, {.name = "e", .data = "x", .flags = 1}}),
                   "corrupted"},
        BadArchive{"unknown method", build_zip({kGood, {.name = "m", .data = "x", .method = 14}}),
                   "corrupted"},
        BadArchive{"bad local header",
                   build_zip({kGood, {.name = "s", .data = "x", .bad_local_signature = true}}),
                   "corrupted"},
        BadArchive{"encrypted unsafe entry",
                   build_zip({kGood, {.name = "../e", .data = "x", .flags = 1}}), "corrupted"},
        BadArchive{"longer than declared",
                   build_zip({kGood, {.name = "l", .data = kLong, .declared_size = 10}}),
                   "corrupted"},
        BadArchive{"crc mismatch", build_zip({kGood, {.name = "c", .data = "x", .crc = 7}}),
                   "disk_error"},
        BadArchive{"damaged deflate data",
                   build_zip({kGood, {.name = "d", .data = "x", .compressed = "\xff\xff\xff"}}),
                   "disk_error"},
        BadArchive{"shorter than declared",
                   build_zip({kGood, {.name = "s", .data = kLong, .declared_size = 50000}}),
                   "disk_error"},
        BadArchive{"file where a folder is",
                   build_zip({kGood, {.name = "x/", .data = ""}, {.name = "x", .data = "f"}}),
                   "disk_error"},
        BadArchive{"folder where a file is",
                   build_zip({kGood, {.name = "x", .data = "f"}, {.name = "x/y", .data = "g"}}),
                   "disk_error"},
        BadArchive{"name that is the folder itself",
                   build_zip({kGood, {.name = "a/..", .data = "x"}}), "disk_error"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so any other character in the
        // description becomes '_'.
        std::string name = info.param.what;
        for (char& c : name) {
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

TEST_F(InstallStep, UnsafeEntriesAreSkippedWithoutEvents) {
    const std::string digest = put_archive(build_zip({
        {.name = "a.txt", .data = "a"},
        {.name = "../evil.txt", .data = "evil"},
        {.name = "b/c.txt", .data = "c"},
    }));
    ASSERT_TRUE(install(digest));
    // The unsafe second entry is skipped silently: it emits no event yet still counts in total, so
    // the numbering jumps from 1 to 3.
    EXPECT_EQ(sink_.payloads(), (std::vector{extract_event(1, 3), extract_event(3, 3)}));
    EXPECT_EQ(names_in(game()), (std::set<std::string>{".zumi.json", "a.txt", "b"}));
    EXPECT_EQ(names_in(folder()), std::set<std::string>{kSlug});
}

TEST_F(InstallStep, NothingIsWrittenOutsideTheGameFolder) {
    const std::string escapes[] = {
        "../x1",
        "..\\x2",
        "a/../../x3",
        "a\\..\\..\\x4",
        "/tmp/x5",
        "\\x6",
        "C:x7",
        "c:\\x8",
        "\\\\srv\\x9",
        "./../x10",
        "a/./../../x11",
        std::string("x12\0/../..", 10),
        "../../Games/mon-jeu.zip.part",
        "../mon-jeu/x13",
    };
    std::vector<FixtureEntry> entries;
    for (const std::string& name : escapes) entries.push_back({.name = name, .data = "escape"});
    // This name normalises to kept.txt inside the game folder and is the only entry extracted.
    entries.push_back({.name = "inside/../kept.txt", .data = "kept"});
    const std::string archive = build_zip(entries);
    const std::string digest = put_archive(archive);

    ASSERT_TRUE(install(digest));
    EXPECT_EQ(names_in(game()), (std::set<std::string>{".zumi.json", "kept.txt"}));
    EXPECT_EQ(names_in(scratch_.path()), std::set<std::string>{"Games"});
    EXPECT_EQ(names_in(folder()), std::set<std::string>{kSlug});
    // Checked on its own because /tmp lies outside the scratch folder.
    EXPECT_FALSE(fs::exists("/tmp/x5"));
    EXPECT_EQ(sink_.payloads(),
              std::vector{extract_event(std::size(escapes) + 1, std::size(escapes) + 1)});
}

// A missing path and a folder with a readable marker are accepted. A folder without a marker is a
// conflict, and a path below a regular file is disk_error.
TEST(InstallFolderCheck, FreeOrInstalledOnly) {
    ScratchFolder scratch;
    EXPECT_TRUE(check_install_folder(scratch / "free"));
    fs::create_directory(scratch / "game");
    EXPECT_EQ(check_install_folder(scratch / "game"), std::unexpected("game_folder_conflict"));
    write_file(scratch / "game" / ".zumi.json", R"({"version":"1","launch":"x"})");
    EXPECT_TRUE(check_install_folder(scratch / "game"));
    write_file(scratch / "file", "x");
    EXPECT_EQ(check_install_folder(scratch / "file" / "below"), std::unexpected("disk_error"));
}

}  // namespace
}  // namespace zumi
