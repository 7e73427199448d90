#pragma once

#include "shell/facilities/tray.hpp"

namespace zumi::shell {

// Tray icons over libayatana-appindicator (StatusNotifierItem with a D-Bus menu). The icon is
// refused when no status-notifier host is registered with a watcher on the session bus: the
// library itself never fails, it just shows nothing. The tooltip travels as the item's title.
class AyatanaTray final : public Tray {
  public:
    std::expected<std::unique_ptr<TrayIcon>, std::string> create_icon(
        TraySpec spec, TrayMenuHandler on_menu) override;
};

}  // namespace zumi::shell
