/*
 * Tests shell link (.lnk) files for the client program: link_to_target fills a ShellLink from a
 * file on disk, write_shell_link and read_shell_link save and load one, and encode_shell_link and
 * decode_shell_link handle the bytes underneath. Installation provides a target whose folder name
 * is not valid UTF-8, so the tests also cover how such names are carried into the link. Damaged
 * bytes, a missing folder and oversize fields must fail with an error naming its kind, and an
 * external reader, when installed, must read what was written.
 */
#include "platform/shell_link.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/tests/program_fixture.hpp"

namespace zumi::platform {
namespace {
namespace fs = std::filesystem;
using test::read_text;
using test::ScratchFolder;
using test::write_file;

// The flags link_to_target sets, found in the written file at offset 0x14.
constexpr std::uint32_t kInstallerFlags = 0x99;

// A client program in an install folder whose name is not valid UTF-8.
struct Installation {
    ScratchFolder scratch;
    // The \xFF byte makes this folder name invalid UTF-8.
    fs::path dir = scratch / "Programs" / "Zumi Store \xFF";
    fs::path exe = dir / "Zumi Store.exe";
    fs::path link_file = scratch / "Zumi Store.lnk";

    // A target of 1234 bytes, so the recorded file sizes can be checked.
    Installation() { write_file(exe, std::string(1234, 'z')); }

    // Builds the link for the target; on failure the test is marked failed and an empty ShellLink
    // is returned so the caller keeps going.
    ShellLink link() const {
        auto link = link_to_target(exe);
        EXPECT_TRUE(link) << (link ? "" : link.error().text());
        if (!link) return {};
        // A UTF-8 working folder with a space, to see non-ASCII text survive writing and reading.
        link->working_dir = "/working folder \xC3\xA9";
        return *link;
    }
};

// Checks the fields link_to_target fills, the relative path, and the ID list that names the target
// component by component.
TEST(ShellLink, LinkToATargetFile) {
    const Installation installation;
    const ShellLink link = installation.link();
    EXPECT_EQ(link.flags, kInstallerFlags);
    EXPECT_EQ(link.file_size, 1234u);
    EXPECT_EQ(link.file_attributes, kFileAttributeArchive);
    EXPECT_NE(link.write_time, 0u);
    EXPECT_EQ(link.relative_path, "./Zumi Store.exe");

    // The computer, the root volume, then the canonical path component by component.
    ASSERT_GE(link.items.size(), 5u);
    EXPECT_EQ(link.items[0].kind, LinkItemKind::computer);
    EXPECT_EQ(link.items[1].kind, LinkItemKind::volume);
    EXPECT_EQ(link.items[1].name, "/");
    fs::path joined = "/";
    for (std::size_t i = 2; i < link.items.size(); ++i) joined /= link.items[i].name;
    // Item names hold display text, so the \xFF byte comes back as EF BF BD, not as the raw byte
    // on disk.
    EXPECT_EQ(joined, fs::path(fs::canonical(installation.scratch.path()) /
                               "Programs/Zumi Store \xEF\xBF\xBD/Zumi Store.exe"));
    EXPECT_EQ(link.items.back().kind, LinkItemKind::file);
    EXPECT_EQ(link.items.back().file_size, 1234u);
    // The target itself is a file item carrying its size, and the item just before it is its
    // folder.
    EXPECT_EQ(link.items[link.items.size() - 2].kind, LinkItemKind::folder);
}

TEST(ShellLink, WrittenLinkReadsBack) {
    const Installation installation;
    const ShellLink link = installation.link();
    ASSERT_TRUE(write_shell_link(link, installation.link_file));

    const std::string bytes = read_text(installation.link_file);
    // The header alone is 0x4C bytes, and its first four bytes hold that size little-endian.
    ASSERT_GT(bytes.size(), 0x4Cu);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x4C\0\0\0", 4));
    EXPECT_EQ(bytes.substr(0x14, 4), std::string("\x99\0\0\0", 4));
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string(4, '\0'));  // terminal block

    auto read = read_shell_link(installation.link_file);
    ASSERT_TRUE(read) << read.error().text();
    EXPECT_EQ(read->flags, kInstallerFlags);
    // Items, texts and write time all come back equal to what was written.
    EXPECT_EQ(read->items, link.items);
    EXPECT_EQ(read->relative_path, "./Zumi Store.exe");
    EXPECT_EQ(read->working_dir, "/working folder \xC3\xA9");
    EXPECT_EQ(read->write_time, link.write_time);

    // Written again over the old link, nothing else is left in the folder.
    ASSERT_TRUE(write_shell_link(link, installation.link_file));
    // The two entries are the Programs folder and the link, so rewriting left no temporary file
    // beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(installation.scratch.path()), {}), 2);
}

TEST(ShellLink, AnotherReaderReadsOurLinks) {
    // The external lnkinfo tool is optional; without it the test is skipped rather than failed.
    if (std::system("command -v lnkinfo >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "lnkinfo (liblnk-utils) is not installed";
    }
    const Installation installation;
    ASSERT_TRUE(write_shell_link(installation.link(), installation.link_file));
    // The path is put in single quotes and holds no quote itself; 2>&1 sends the tool's errors
    // into the captured output.
    const std::string command = "lnkinfo '" + installation.link_file.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
    // The tool must exit with status 0, and each expected field line must appear in its output.
    EXPECT_EQ(::pclose(pipe), 0) << output;
    EXPECT_NE(output.find("Relative path\t\t\t: ./Zumi Store.exe"), std::string::npos) << output;
    EXPECT_NE(output.find("Working directory\t\t: /working folder \xC3\xA9"), std::string::npos)
        << output;
    EXPECT_NE(output.find("Shell folder name\t: My Computer"), std::string::npos) << output;
    EXPECT_NE(output.find("Name\t\t\t: Zumi Store.exe"), std::string::npos) << output;
}

TEST(ShellLink, FailuresNameTheirKind) {
    const Installation installation;
    // The folder that should hold the link is missing, and is not created.
    const fs::path missing = installation.scratch / "Start Menu" / "Programs";
    auto written = write_shell_link(installation.link(), missing / "Zumi Store.lnk");
    ASSERT_FALSE(written);
    // Error text is the kind, a colon, then the OS message with its code.
    EXPECT_EQ(written.error().text(), "io:No such file or directory (os error 2)");
    // The missing Start Menu folder is not created on the way.
    EXPECT_FALSE(fs::exists(missing.parent_path()));

    auto no_target = link_to_target(installation.dir / "missing.exe");
    ASSERT_FALSE(no_target);
    EXPECT_EQ(no_target.error().kind, "io");
    EXPECT_EQ(no_target.error().message, "No such file or directory (os error 2)");

    ShellLink too_long = installation.link();
    // 70000 characters are more than a 16-bit count can hold, so encoding fails as a format error.
    too_long.working_dir = std::string(70000, 'w');
    EXPECT_EQ(write_shell_link(too_long, installation.link_file).error().kind, "format");

    write_file(installation.link_file, "not a link");
    EXPECT_EQ(read_shell_link(installation.link_file).error().kind, "format");
}

TEST(ShellLinkFormat, RefusesDamagedLinks) {
    const Installation installation;
    // The encoding of a good link; each case below derives from it.
    const std::string good = *encode_shell_link(installation.link());
    ASSERT_TRUE(decode_shell_link(good));

    // Every cut-short form.
    for (std::size_t size = 0; size < good.size(); ++size) {
        // Every prefix shorter than the whole encoding, from empty up, must be refused.
        EXPECT_FALSE(decode_shell_link(good.substr(0, size))) << "cut at " << size;
    }
    // Overwrites bytes at an offset without changing the length, so each case differs from the
    // good link in that field alone.
    const auto changed = [&](std::size_t at, std::string_view bytes) {
        return good.substr(0, at) + std::string(bytes) + good.substr(at + bytes.size());
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"header size", changed(0, "\x4D")},
        {"class id", changed(4, "\x02")},
        {"not unicode", changed(0x14, "\x19")},
        {"reserved field", changed(0x42, "\x01")},
        {"ID list longer than the file", changed(0x4C, "\xFF\xFF")},
        {"unknown item", changed(0x50, "\x77")},
        {"unpaired surrogate in a text", good.substr(0, good.size() - 6) +
                                             std::string("\x00\xD8", 2) +
                                             good.substr(good.size() - 4)},
        {"trailing bytes", good + "x"},
    };
    // The surrogate case replaces the two bytes just before the four-byte terminal block with a
    // lone surrogate unit.
    for (const auto& c : cases) {
        EXPECT_FALSE(decode_shell_link(c.bytes)) << c.name;
    }
}

}  // namespace
}  // namespace zumi::platform
