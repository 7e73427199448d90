#pragma once
// The stand-in application of the shell's GUI tests: the fixture page in one window "main",
// a grant of a few shell commands, and data folders of the test's own.

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "shell/app.hpp"
#include "shell/testing/scenario.hpp"
#include "shell/window.hpp"

namespace zumi {
AssetTable shell_fixture_assets();

namespace fixture {

// Gives the test process (and the scenario children, which inherit it) private data folders.
inline void use_private_data_folders() {
    if (getenv("ZUMI_TEST_HOME")) return;
    char pattern[] = "/tmp/zumi-shell-test-XXXXXX";
    const char* home = mkdtemp(pattern);
    ASSERT_NE(home, nullptr);
    setenv("ZUMI_TEST_HOME", home, 1);
    setenv("XDG_DATA_HOME", (std::string(home) + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (std::string(home) + "/cache").c_str(), 1);
}

inline Grant grant() {
    return Grant{"main",
                 {"plugin:window|minimize", "plugin:window|toggle_maximize",
                  "plugin:window|internal_toggle_maximize", "plugin:window|close",
                  "plugin:window|is_maximized", "plugin:window|start_dragging",
                  "plugin:event|listen", "plugin:event|unlisten", "plugin:opener|open_url",
                  "plugin:opener|reveal_item_in_dir", "plugin:app|version"},
                 {"mailto:*", "tel:*", "http://*", "https://*"}};
}

inline AppContext context() {
    AppContext c;
    c.identity = {"Zumi Shell Test", "0.1.0", "mg.zumi.shell-test"};
    WindowConfig w;
    w.label = "main";
    w.title = "Zumi Store";
    w.width = 1000;
    w.height = 700;
    w.min_width = 900;
    w.min_height = 600;
    w.center = true;
    w.decorations = false;
    w.background_color = Rgba{7, 9, 15, 255};
    c.windows = {w};
    c.assets = shell_fixture_assets();
    c.grant = grant();
    // An icon set of two sizes: grey squares.
    for (int size : {16, 32}) {
        c.default_icons.push_back(
            {size, size, std::vector<std::uint8_t>(std::size_t(size) * size * 4, 128)});
    }
    return c;
}

// Records the addresses handed to the opener.
class RecordingOpener {
  public:
    std::expected<void, std::string> open_url(std::string_view url) {
        std::lock_guard lock(mutex_);
        urls_.emplace_back(url);
        return {};
    }
    std::vector<std::string> urls() const {
        std::lock_guard lock(mutex_);
        return urls_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> urls_;
};

// The page's answer to `invoke(cmd, args)`: {"ok": value} or {"err": reason}.
inline Json call_from_page(App& app, const std::string& cmd, const Json& args = Json::object()) {
    auto result = testing::page_eval(app, "main",
                                     "try { return {ok: await window.__ZUMI_TRANSPORT__.invoke(" +
                                         Json(cmd).dump() + ", " + args.dump() +
                                         ")}; } catch (e) { return {err: String(e)}; }");
    return result ? *result : Json{{"script_error", result.error()}};
}

inline Json ok(Json value) {
    return Json{{"ok", std::move(value)}};
}
inline Json err(std::string reason) {
    return Json{{"err", std::move(reason)}};
}

}  // namespace fixture
}  // namespace zumi
