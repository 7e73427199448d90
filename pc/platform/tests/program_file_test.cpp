#include "platform/program_file.hpp"

#include <gtest/gtest.h>

#include "platform/running_programs.hpp"
#include "platform/tests/program_fixture.hpp"

namespace zumi::platform {
namespace {
namespace fs = std::filesystem;
using test::ScratchFolder;
using test::write_file;

TEST(RemoveProgramFile, RemovesOnlyAProgramFileNobodyRuns) {
    ScratchFolder scratch;
    const fs::path exe = scratch / "Zumi Store.exe";

    // An ordinary file goes.
    write_file(exe, "client");
    EXPECT_TRUE(remove_program_file(exe));
    EXPECT_FALSE(fs::exists(exe));

    // Nothing of that name.
    EXPECT_EQ(remove_program_file(exe).error(), std::errc::no_such_file_or_directory);

    // A folder of that name stays, with what it holds.
    write_file(exe / "inside", "kept");
    EXPECT_EQ(remove_program_file(exe).error(), std::errc::is_a_directory);
    EXPECT_TRUE(fs::exists(exe / "inside"));
    fs::remove_all(exe);

    // The file of a running program stays; a link to it goes alone.
    write_file(exe, "client");
    {
        const RunningProgram running(exe);
        EXPECT_EQ(remove_program_file(exe).error(), std::errc::text_file_busy);
        EXPECT_TRUE(fs::exists(exe));
        const fs::path link = scratch / "link.exe";
        fs::create_symlink(exe, link);
        EXPECT_TRUE(remove_program_file(link));
        EXPECT_FALSE(fs::is_symlink(link));
        EXPECT_TRUE(fs::exists(exe));
    }
    EXPECT_TRUE(remove_program_file(exe));
}

}  // namespace
}  // namespace zumi::platform
