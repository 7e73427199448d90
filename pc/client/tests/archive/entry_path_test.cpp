/*
 * Table-driven checks of safe_entry_components, which turns an archive entry name into path
 * components or refuses the whole name, and of names_folder, which recognises folder entries by a
 * trailing separator.
 */
#include "client/src/archive/entry_path.hpp"

#include <gtest/gtest.h>

namespace zumi {
namespace {

using Parts = std::vector<std::string>;

struct NameCase {
    std::string name;
    std::optional<Parts> expected;  // nothing: unsafe
};

TEST(EntryPath, SafeNamesAndTheirPaths) {
    // Both separators split, '.' and empty parts drop, and '..' pops the part before it, so "a/.."
    // yields no parts at all. A colon after a digit stays inside the name, unlike a drive letter.
    const NameCase cases[] = {
        {"a.txt", Parts{"a.txt"}},
        {"b/c.txt", Parts{"b", "c.txt"}},
        {"b\\c.txt", Parts{"b", "c.txt"}},
        {"a/../b.txt", Parts{"b.txt"}},
        {"./x", Parts{"x"}},
        {"a//b/./c", Parts{"a", "b", "c"}},
        {"dir/", Parts{"dir"}},
        {"a/..", Parts{}},
        {"1:x", Parts{"1:x"}},
        {"...", Parts{"..."}},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(safe_entry_components(c.name), c.expected) << c.name;
    }
}

TEST(EntryPath, UnsafeNames) {
    // Each of these names must be refused whole rather than trimmed: climbing by '..', a root, a
    // drive letter, a network or device prefix, and an embedded NUL.
    const std::string unsafe[] = {
        "../x",
        "a/../../x",
        "..\\x",
        "a\\..\\..\\x",
        "/x",
        "\\x",
        "C:x",
        "c:\\x",
        "\\\\srv\\sh",
        "//srv/share",
        "\\\\?\\C:\\x",
        "..",
        std::string("a\0b", 3),
    };
    for (const std::string& name : unsafe) {
        EXPECT_EQ(safe_entry_components(name), std::nullopt) << name;
    }
}

TEST(EntryPath, FolderNamesEndWithASeparator) {
    EXPECT_TRUE(names_folder("a/"));
    EXPECT_TRUE(names_folder("a\\"));
    EXPECT_FALSE(names_folder("a"));
    EXPECT_FALSE(names_folder(""));
}

}  // namespace
}  // namespace zumi
