#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shell/facilities/tray.hpp"

namespace zumi::shell {

// A tray for tests: records the icon it was asked for, can refuse like a desktop without a
// tray, and lets a test choose a menu entry.
class FakeTray final : public Tray {
  public:
    void make_unavailable(std::string reason) { state_->unavailable = std::move(reason); }

    std::expected<std::unique_ptr<TrayIcon>, std::string> create_icon(
        TraySpec spec, TrayMenuHandler on_menu) override {
        if (state_->unavailable) return std::unexpected(*state_->unavailable);
        state_->spec = std::move(spec);
        state_->on_menu = std::move(on_menu);
        state_->shown = true;
        return std::make_unique<Icon>(state_);
    }

    bool has_icon() const { return state_->shown; }
    // The last icon asked for, shown or since removed.
    const std::optional<TraySpec>& spec() const { return state_->spec; }

    // Chooses a menu entry of the shown icon as the user would; false when there is no such
    // entry to choose.
    bool choose(const std::string& item_id) {
        if (!state_->shown || !state_->spec) return false;
        for (const TrayMenuItem& item : state_->spec->menu) {
            if (item.id == item_id) {
                if (state_->on_menu) state_->on_menu(item_id);
                return true;
            }
        }
        return false;
    }

  private:
    struct State {
        std::optional<std::string> unavailable;
        std::optional<TraySpec> spec;
        TrayMenuHandler on_menu;
        bool shown = false;
    };

    class Icon final : public TrayIcon {
      public:
        explicit Icon(std::shared_ptr<State> state) : state_(std::move(state)) {}
        ~Icon() override { state_->shown = false; }

      private:
        std::shared_ptr<State> state_;
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace zumi::shell
