/*
 * Checks the fixed configuration against its expected values: the identity and window record, the
 * decoded icon set, the package, the engine argument line, the grant's exact command count and
 * per-module spread with sample names allowed and refused, and the opener's URL scope. Each test
 * builds its own configuration over a default AssetTable.
 */
#include "client/config/client_context.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "client/config/product.hpp"
#include "client/config/app_identity.hpp"
#include "shell/browser_args.hpp"

namespace zumi::client {
namespace {

TEST(ClientContext, IdentityAndWindow) {
    const AppContext context = client_context(AssetTable());
    EXPECT_EQ(context.identity.product_name, "Zumi Store");
    EXPECT_EQ(context.identity.version, "0.1.0");
    EXPECT_EQ(context.identity.identifier, kApplicationIdentifier);
    ASSERT_EQ(context.windows.size(), 1u);
    const WindowConfig& w = context.windows[0];
    EXPECT_EQ(w.label, "main");
    EXPECT_EQ(w.url, "index.html");
    EXPECT_EQ(w.title, "Zumi Store");
    EXPECT_EQ(w.width, 1440);
    EXPECT_EQ(w.height, 900);
    EXPECT_EQ(w.min_width, 1100);
    EXPECT_EQ(w.min_height, 680);
    EXPECT_TRUE(w.center);
    EXPECT_FALSE(w.decorations);
    EXPECT_TRUE(w.resizable && w.maximizable && w.visible);
    // ASSERT rather than EXPECT: if no colour is set, the test stops before the dereferences
    // below.
    ASSERT_TRUE(w.background_color);
    EXPECT_EQ(w.background_color->r, 7);
    EXPECT_EQ(w.background_color->g, 9);
    EXPECT_EQ(w.background_color->b, 15);
    EXPECT_EQ(w.background_color->a, 255);
    EXPECT_FALSE(context.global_api);
}

TEST(ClientContext, CarriesTheIconSetOfSixSizes) {
    const AppContext context = client_context(AssetTable());
    // client_context leaves out any icon that cannot be decoded, so a count of six means every
    // embedded PNG decoded.
    ASSERT_EQ(context.default_icons.size(), 6u);
    const int sizes[] = {16, 24, 32, 48, 64, 256};
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        const Icon& icon = context.default_icons[i];
        EXPECT_EQ(icon.width, sizes[i]);
        EXPECT_EQ(icon.height, sizes[i]);
        // Four bytes per RGBA pixel, e.g. 16 × 16 × 4 = 1024 bytes for the smallest icon and 256 ×
        // 256 × 4 = 262144 for the largest.
        ASSERT_EQ(icon.rgba.size(), std::size_t(sizes[i] * sizes[i] * 4));
        // Not a blank square: some pixel is drawn.
        EXPECT_TRUE(std::ranges::any_of(icon.rgba, [](std::uint8_t byte) { return byte != 0; }));
    }
}

TEST(ClientContext, CarriesThePackage) {
    const AppContext context = client_context(AssetTable());
    EXPECT_EQ(context.package.name, "quorvenadlix-pc");
    EXPECT_EQ(context.package.description, "Client de bureau Quorvenadlix");
}

TEST(ClientContext, EngineArgumentLineKeptAsGiven) {
    const WindowConfig w = client_window();
    // The length must equal the constant's 211 characters exactly, "autoplay" must not appear in
    // it, and engine_tuning must still find the low-end device flag in it.
    EXPECT_EQ(w.additional_browser_args.size(), 211u);
    EXPECT_EQ(w.additional_browser_args.find("autoplay"), std::string::npos);
    EXPECT_TRUE(engine_tuning(w.additional_browser_args).low_end_device);
}

TEST(ClientGrant, ExactlyTheGrantedCommandsForTheMainWindow) {
    const Grant grant = client_grant();
    EXPECT_EQ(grant.window_label, "main");
    // client_grant appends four window and two opener commands, so core_default_commands must
    // supply the other 97.
    EXPECT_EQ(grant.commands.size(), 103u);
    std::map<std::string, int> per_module;
    for (const auto& name : grant.commands) {
        ASSERT_TRUE(name.starts_with("plugin:")) << name;
        // Names have the form "plugin:window|close". The substring from index 7, just past the
        // seven characters of "plugin:", up to the '|' is the module, here "window".
        per_module[name.substr(7, name.find('|') - 7)] += 1;
    }
    // The counts add up to 103. Window's 32 include the four appended commands, and opener's 2 are
    // exactly the two appended ones.
    EXPECT_EQ(per_module, (std::map<std::string, int>{{"app", 8},
                                                      {"event", 4},
                                                      {"image", 5},
                                                      {"menu", 22},
                                                      {"opener", 2},
                                                      {"path", 9},
                                                      {"resources", 1},
                                                      {"tray", 16},
                                                      {"webview", 4},
                                                      {"window", 32}}));
    // Each of these names must be allowed. is_maximized, internal_toggle_maximize, listen and
    // unlisten are not among the appended commands, so they have to come from the core default
    // set.
    for (const char* used :
         {"plugin:window|minimize", "plugin:window|toggle_maximize", "plugin:window|close",
          "plugin:window|is_maximized", "plugin:window|start_dragging",
          "plugin:window|internal_toggle_maximize", "plugin:event|listen", "plugin:event|unlisten",
          "plugin:opener|open_url"}) {
        EXPECT_TRUE(grant.allows(used)) << used;
    }
    // These must all be refused. The list holds window commands left out of the grant, opener's
    // open_path, and names from modules (dialog, notification) that have no entry at all in the
    // per-module counts.
    for (const char* refused :
         {"plugin:window|maximize", "plugin:window|set_title", "plugin:window|show",
          "plugin:window|hide", "plugin:window|unminimize", "plugin:window|set_focus",
          "plugin:window|start_resize_dragging", "plugin:webview|create_webview",
          "plugin:app|app_hide", "plugin:opener|open_path", "plugin:dialog|message",
          "plugin:dialog|open", "plugin:notification|notify",
          "plugin:notification|request_permission"}) {
        EXPECT_FALSE(grant.allows(refused)) << refused;
    }
}

TEST(ClientGrant, OpenerScope) {
    const Grant grant = client_grant();
    EXPECT_TRUE(grant.url_in_scope("https://zumi.example/fr/pc/compte/parametres"));
    EXPECT_TRUE(grant.url_in_scope("mailto:support@zumi.example"));
    EXPECT_FALSE(grant.url_in_scope("file:///home/user"));
}

}  // namespace
}  // namespace zumi::client
