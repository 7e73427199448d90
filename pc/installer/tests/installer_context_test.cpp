/*
 * Pins the installer's AppContext: an identity distinct from the client's, the client's icons
 * reused at every size, and a single fixed-size, undecorated window labelled "main". It also pins
 * the command grant for that window. The grant tests compare against the client's grant to show
 * that each installer command comes from the client's sets, leaving out only the opener's URL and
 * folder commands and toggle_maximize.
 */
#include "installer/src/installer_context.hpp"

#include <gtest/gtest.h>

#include <set>

#include "client/config/client_context.hpp"
#include "installer/src/installer_identity.hpp"

namespace zumi::installer {
namespace {

TEST(InstallerContext, IdentityWindowAndIcon) {
    const AppContext context = installer_context(AssetTable());
    EXPECT_EQ(context.identity.product_name, "Installer Zumi Store");
    EXPECT_EQ(context.identity.version, version);  // what "info" reports
    EXPECT_EQ(context.identity.identifier, application_identifier);
    // The identifier must differ from the client's, so the two programs keep separate identities.
    EXPECT_NE(context.identity.identifier,
              client::client_context(AssetTable()).identity.identifier);
    EXPECT_TRUE(context.global_api);
    EXPECT_EQ(context.package.name, "zumi-store-setup");
    EXPECT_EQ(context.package.description, "Installateur de Zumi Store pour Windows");
    // The client's pictures, every size of them.
    const auto client_icons = client::client_context(AssetTable()).default_icons;
    ASSERT_EQ(context.default_icons.size(), 6u);
    // Width and pixels are compared pairwise, in the client's order.
    for (std::size_t i = 0; i < client_icons.size(); ++i) {
        EXPECT_EQ(context.default_icons[i].width, client_icons[i].width);
        EXPECT_EQ(context.default_icons[i].rgba, client_icons[i].rgba);
    }

    ASSERT_EQ(context.windows.size(), 1u);
    const WindowConfig& w = context.windows[0];
    EXPECT_EQ(w.label, "main");
    EXPECT_EQ(w.url, "index.html");
    EXPECT_EQ(w.title, "Installation de Zumi Store");
    EXPECT_EQ(w.width, 460);
    EXPECT_EQ(w.height, 580);
    EXPECT_TRUE(w.center);
    // No native frame, and no resizing or maximising of the 460×580 window.
    EXPECT_FALSE(w.decorations || w.resizable || w.maximizable);
    EXPECT_TRUE(w.minimizable && w.closable && w.visible && w.focus);
    EXPECT_FALSE(w.min_width || w.min_height || w.background_color);
    EXPECT_EQ(w.additional_browser_args, "");
}

TEST(InstallerGrant, TheCoreDefaultsAndThreeWindowCommandsForTheMainWindow) {
    const Grant grant = installer_context(AssetTable()).grant;
    EXPECT_EQ(grant.window_label, "main");
    EXPECT_TRUE(grant.opener_url_scope.empty());
    // Exactly 100 names, and the set of the same size proves that none repeats.
    EXPECT_EQ(grant.commands.size(), 100u);
    EXPECT_EQ(std::set<std::string>(grant.commands.begin(), grant.commands.end()).size(), 100u);
    for (const char* used :
         {"plugin:window|minimize", "plugin:window|close", "plugin:window|start_dragging",
          "plugin:window|internal_toggle_maximize", "plugin:event|listen",
          "plugin:event|unlisten"}) {
        // These window and event commands are allowed for the main window.
        EXPECT_TRUE(grant.allows(used)) << used;
    }
    for (const char* refused :
         {"plugin:window|toggle_maximize", "plugin:window|maximize", "plugin:window|set_size",
          "plugin:window|set_title", "plugin:webview|set_webview_size", "plugin:opener|open_url",
          "plugin:opener|open_path", "plugin:dialog|message", "plugin:notification|notify"}) {
        // Refused: the public maximize commands, resizing, retitling, opener, dialog and
        // notification commands.
        EXPECT_FALSE(grant.allows(refused)) << refused;
    }
}

TEST(InstallerGrant, SharesTheClientsCoreSets) {
    const Grant installer = installer_context(AssetTable()).grant;
    const std::set<std::string> client_names = [] {
        const Grant client = client::client_grant();
        return std::set<std::string>(client.commands.begin(), client.commands.end());
    }();
    std::set<std::string> only_client = client_names;
    // Every installer command must be in the client's grant; whatever is left in only_client is
    // the client's surplus.
    for (const auto& name : installer.commands) {
        EXPECT_TRUE(client_names.contains(name)) << name;
        only_client.erase(name);
    }
    // The client's surplus is exactly the opener's URL and reveal commands and toggle_maximize.
    EXPECT_EQ(only_client,
              (std::set<std::string>{"plugin:opener|open_url", "plugin:opener|reveal_item_in_dir",
                                     "plugin:window|toggle_maximize"}));
}

}  // namespace
}  // namespace zumi::installer
