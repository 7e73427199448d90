#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/config.hpp"

namespace zumi::shell {

struct TrayMenuItem {
    std::string id;
    std::string text;
};

struct TraySpec {
    std::string id;  // names the icon on the desktop; the application identifier
    std::string tooltip;
    std::vector<TrayMenuItem> menu;
    // The picture at several sizes, of which the desktop takes the one it draws; empty: the
    // desktop shows its generic icon.
    std::vector<Icon> icons;
};

// Called on the main thread with the id of the chosen menu item. Linux tray icons report no
// clicks on the icon itself, so the menu is the only way in.
using TrayMenuHandler = std::function<void(const std::string& item_id)>;

// One icon in the tray; destroying it removes the icon.
class TrayIcon {
  public:
    virtual ~TrayIcon() = default;
};

// Creates tray icons. Call on the main thread. Fails with a short reason when no one would see
// the icon, so that callers never hide a window behind an invisible tray.
class Tray {
  public:
    virtual ~Tray() = default;
    virtual std::expected<std::unique_ptr<TrayIcon>, std::string> create_icon(
        TraySpec spec, TrayMenuHandler on_menu) = 0;
};

}  // namespace zumi::shell
