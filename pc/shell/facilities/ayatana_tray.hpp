#pragma once

#include "shell/facilities/tray.hpp"

typedef struct _GDBusConnection GDBusConnection;

namespace zumi::shell {

// Tray icons over libayatana-appindicator (StatusNotifierItem with a D-Bus menu). The icon is
// refused when no status-notifier host is registered with a watcher on the session bus: the
// library itself never fails, it just shows nothing. The tooltip travels as the item's title.
class AyatanaTray final : public Tray {
  public:
    AyatanaTray() = default;
    AyatanaTray(const AyatanaTray&) = delete;
    AyatanaTray& operator=(const AyatanaTray&) = delete;
    ~AyatanaTray() override;

    std::expected<std::unique_ptr<TrayIcon>, std::string> create_icon(
        TraySpec spec, TrayMenuHandler on_menu) override;

  private:
    // The process's session bus connection, kept open: letting go of the last reference while
    // the indicator library asks for the same shared connection can hand it a closed one.
    GDBusConnection* bus_ = nullptr;
};

}  // namespace zumi::shell
