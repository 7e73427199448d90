// The client's own configuration over the embedded page, in the real engine: the page starts
// inside the shell and draws its frame in the theme colours.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "client/config/client_context.hpp"
#include "client/ui/page_assets.hpp"
#include "shell/testing/scenario.hpp"

namespace zumi {
namespace {

// The engine keeps its data under the test's own folders, not the user's.
void use_private_data_folders() {
    // mkdtemp replaces the X's with a unique suffix and creates the folder, so separate runs get
    // separate homes.
    char pattern[] = "/tmp/zumi-page-test-XXXXXX";
    const char* home = mkdtemp(pattern);
    ASSERT_NE(home, nullptr);
    // The final 1 overwrites any value already set in the environment. All three XDG folders sit
    // under the same temporary home.
    setenv("XDG_DATA_HOME", (std::string(home) + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (std::string(home) + "/cache").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (std::string(home) + "/config").c_str(), 1);
}

TEST(PageInShell, ShowsTheFrameFromTheEmbeddedAssets) {
    // Runs before the scenario starts, so the engine sees the private folders from the first time
    // it uses them.
    use_private_data_folders();
    ZUMI_EXPECT_SCENARIO(testing::run_scenario(
        AppBuilder(), client::client_context(client_page_assets()), [](App& app) {
            ASSERT_TRUE(testing::wait_for_page(app, "main"));
            // The script polls every 25 ms until the header exists, then returns one object. A
            // single comparison then checks the shell flag, the title, the colours, the header
            // height, and whether the frame's first div is exactly as tall as the window.
            const auto look = testing::page_eval(app, "main", R"(
                // Until the page has drawn its frame; the wait for this script bounds it.
                while (!document.querySelector('#root header')) {
                    await new Promise((resolve) => setTimeout(resolve, 25));
                }
                const style = (selector) => getComputedStyle(document.querySelector(selector));
                return {
                    inShell: window.__ZUMI_SHELL__ === true,
                    title: document.title,
                    body: style('body').backgroundColor,
                    header: style('#root header').backgroundColor,
                    headerHeight: style('#root header').height,
                    frameFillsWindow:
                        document.querySelector('#root > div').getBoundingClientRect().height ===
                        window.innerHeight,
                };)");
            ASSERT_TRUE(look.has_value()) << look.error();
            EXPECT_EQ(*look, Json({{"inShell", true},
                                   {"title", "Zumi Store"},
                                   {"body", "rgb(7, 9, 15)"},
                                   {"header", "rgb(11, 13, 19)"},
                                   {"headerHeight", "56px"},
                                   {"frameFillsWindow", true}}));
        }));
}

}  // namespace
}  // namespace zumi
