/*
 * Tests the rule for which addresses may be opened, and the GIO opener against a desktop set up in
 * a temporary folder. A shell script is made the default http and https browser. It records its
 * environment and arguments to files beside itself, then waits for a release file, so a test can
 * read what it got while it is still running. Each test removes the release file before opening an
 * address and writes it afterwards, which lets the waiting browser end.
 */
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/runtime/tests/eventually.hpp"
#include "common/environment/started_programs_environment.hpp"
#include "shell/facilities/gio_opener.hpp"

namespace zumi::shell {
namespace {

namespace fs = std::filesystem;

TEST(OpenerScope, AcceptsWebMailAndPhoneAddressesOnly) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // Scheme letters are compared without regard to case. http and https need "//" and a host,
    // while mailto and tel do not. Shell characters inside an address are accepted. A leading
    // space, a space, a newline or DEL refuses an address, as does an empty scheme or one that
    // does not start with a letter.
    const Case cases[] = {
        {"https://zumi.example/jeux/lemur-run", true},
        {"http://127.0.0.1:8080/", true},
        {"HTTPS://Zumi.Example/", true},
        {"https://zumi.example/?q=a;b&c=$(id)`x`", true},
        {"mailto:aide@zumi.example", true},
        {"tel:+261340000000", true},
        {"file:///etc/passwd", false},
        {"FILE:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"data:text/html,<script>x</script>", false},
        {"zumi://localhost/index.html", false},
        {"ftp://zumi.example/", false},
        {"http:/zumi.example", false},
        {"http:zumi.example", false},
        {"https://", false},
        {"https:///path", false},
        {"", false},
        {":", false},
        {"mailto", false},
        {"1http://zumi.example", false},
        {" https://zumi.example", false},
        {"https://zumi.example/a b", false},
        {"https://zumi.example/\n", false},
        {"https://zumi.example/\x7f", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(url_in_opener_scope(c.url), c.allowed) << c.url;
    }
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

bool wait_for_file(const fs::path& path) {
    return zumi::testing::eventually([&] { return fs::exists(path); });
}

// A desktop of our own, whose default browser records its arguments and then waits until the
// test lets it go. The XDG variables are read once per process, before any other GIO call.
class GioOpenerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        gchar* made = g_dir_make_tmp("zumi-opener-XXXXXX", nullptr);
        ASSERT_NE(made, nullptr);
        root_ = made;
        g_free(made);
        for (const char* dir : {"data/applications", "config", "empty"}) {
            fs::create_directories(root_ / dir);
        }
        // Output is detached first. The arguments go to a temporary file that is then renamed, so
        // "browser.sh.args" only ever appears complete, and the tests wait for that file. The wait
        // also ends once the script itself is gone, as after remove_all.
        write_file(root_ / "browser.sh",
                   "#!/bin/sh\n"
                   "exec >/dev/null 2>&1 </dev/null\n"
                   "env > \"$0.env\"\n"
                   "printf '%s\\n' \"$#\" \"$@\" > \"$0.args.tmp\"\n"
                   "mv \"$0.args.tmp\" \"$0.args\"\n"
                   "while [ ! -e \"$0.release\" ] && [ -e \"$0\" ]; do sleep 0.01; done\n");
        // owner_all replaces the file's permissions, which gives the owner the right to run it.
        fs::permissions(root_ / "browser.sh", fs::perms::owner_all);
        write_file(root_ / "data/applications/zumi-test-browser.desktop",
                   "[Desktop Entry]\nType=Application\nName=Test browser\n"
                   "Exec=" +
                       (root_ / "browser.sh").string() +
                       " %u\n"
                       "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n");
        write_file(root_ / "config/mimeapps.list",
                   "[Default Applications]\n"
                   "x-scheme-handler/http=zumi-test-browser.desktop\n"
                   "x-scheme-handler/https=zumi-test-browser.desktop\n");
        // With XDG_DATA_DIRS and XDG_CONFIG_DIRS pointing at an empty folder, only these files
        // define handlers: http and https go to the script, and no other scheme has one.
        g_setenv("XDG_DATA_HOME", (root_ / "data").c_str(), TRUE);
        g_setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), TRUE);
        g_setenv("XDG_DATA_DIRS", (root_ / "empty").c_str(), TRUE);
        g_setenv("XDG_CONFIG_DIRS", (root_ / "empty").c_str(), TRUE);
    }

    static void TearDownTestSuite() { fs::remove_all(root_); }

    // Without a release file, the next browser started waits.
    void SetUp() override { fs::remove(root_ / "browser.sh.release"); }

    void TearDown() override { release_browser(); }

    // Lets the browser started last go, and forgets what it recorded.
    static void release_browser() {
        write_file(root_ / "browser.sh.release", "");
        fs::remove(root_ / "browser.sh.args");
        fs::remove(root_ / "browser.sh.env");
    }

    // The environment of the browser the opener starts for `url`, one "NAME=value" a line.
    static std::string browser_environment(const std::string& url) {
        fs::remove(root_ / "browser.sh.release");
        GioOpener opener;
        EXPECT_TRUE(opener.open_url(url).has_value());
        EXPECT_TRUE(wait_for_file(root_ / "browser.sh.args"));
        // A leading newline lets every entry, the first one included, be found as "\nNAME=".
        std::string environment = "\n" + read_file(root_ / "browser.sh.env");
        release_browser();
        return environment;
    }

    static inline fs::path root_;
};

TEST_F(GioOpenerTest, HandsTheAddressToTheBrowserAsOneArgumentWithoutWaiting) {
    // Shell characters and quotes in the address must reach the browser untouched.
    const std::string url = "https://zumi.example/jeux?x=1;touch%20/tmp/p&y=$(id)`id`'\"";
    GioOpener opener;
    ASSERT_TRUE(opener.open_url(url).has_value());
    // The browser is still waiting for its release: the opener did not wait for it.
    ASSERT_TRUE(wait_for_file(root_ / "browser.sh.args"));
    EXPECT_FALSE(fs::exists(root_ / "browser.sh.release"));
    // The count "1", then the address unchanged.
    EXPECT_EQ(read_file(root_ / "browser.sh.args"), "1\n" + url + "\n");
}

TEST_F(GioOpenerTest, GivesTheBrowserOurEnvironmentWithoutTheEntryKeptFromStartedPrograms) {
    // putenv keeps the pointer it is given, so the buffer is static, and
    // keep_from_started_programs is handed that same entry.
    static char own[] = "ZUMI_OPENER_TEST_OWN=1";
    ASSERT_EQ(putenv(own), 0);
    keep_from_started_programs(own);
    setenv("ZUMI_OPENER_TEST_SHARED", "2", 1);
    const std::string seen = browser_environment("https://zumi.example/");
    EXPECT_EQ(seen.find("\nZUMI_OPENER_TEST_OWN="), std::string::npos);
    EXPECT_NE(seen.find("\nZUMI_OPENER_TEST_SHARED=2\n"), std::string::npos);
    // PATH is present, so the rest of the environment still passes.
    EXPECT_NE(seen.find("\nPATH="), std::string::npos);

    // The same name set anew, to the same value, is the browser's again.
    setenv("ZUMI_OPENER_TEST_OWN", "1", 1);
    EXPECT_NE(browser_environment("https://zumi.example/").find("\nZUMI_OPENER_TEST_OWN=1\n"),
              std::string::npos);
    unsetenv("ZUMI_OPENER_TEST_OWN");
    unsetenv("ZUMI_OPENER_TEST_SHARED");
    // Cleared so that later tests start programs with no entry kept back.
    keep_from_started_programs(nullptr);
}

TEST_F(GioOpenerTest, RefusesAddressesOutsideItsScope) {
    GioOpener opener;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)"}) {
        auto result = opener.open_url(url);
        ASSERT_FALSE(result.has_value()) << url;
        EXPECT_EQ(result.error(), kOpenerScopeRefusal);
    }
}

TEST_F(GioOpenerTest, ReportsAMissingHandler) {
    GioOpener opener;
    // tel is in scope, but this desktop has no handler for it, so the opener fails with a
    // non-empty message.
    auto result = opener.open_url("tel:+261340000000");
    ASSERT_FALSE(result.has_value());
    EXPECT_FALSE(result.error().empty());
}

}  // namespace
}  // namespace zumi::shell
