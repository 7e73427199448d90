/*
 * Exercises launch_client with the Profile fixture's install folder. A missing client yields the
 * OS error text. An executable script that is present is started with the install folder as its
 * working directory. The start does not wait for the script, so the test polls the marker file
 * until its line ends in a newline.
 */
#include "installer/src/launch_client.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "common/runtime/tests/eventually.hpp"
#include "installer/tests/install_fixture.hpp"

namespace zumi::installer::test {
namespace {

using namespace std::chrono_literals;

TEST(LaunchClient, AMissingClientGivesTheOsErrorTextOfNoSuchFile) {
    Profile profile;
    EXPECT_EQ(launch_client(profile.engine().folders).error(),
              "No such file or directory (os error 2)");
}

TEST(LaunchClient, StartsTheClientInTheInstallFolder) {
    Profile profile;
    fs::create_directories(profile.dir());
    write_file(profile.client_file(), "#!/bin/sh\npwd > started\n");
    fs::permissions(profile.client_file(), fs::perms::owner_all);

    ASSERT_TRUE(launch_client(profile.engine().folders));
    const fs::path marker = profile.dir() / "started";
    zumi::testing::eventually([&] { return file_contents(marker).value_or("").ends_with("\n"); });
    EXPECT_EQ(file_contents(marker), profile.dir().string() + "\n");
}

}  // namespace
}  // namespace zumi::installer::test
