#pragma once
// The configuration record from which the shell builds an application: identity, package,
// windows, embedded page, the page's grant of shell commands and the default window icons. Each program
// builds its record once at start-up; the shell never reads configuration from files.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/asset_table.hpp"
#include "shell/grant.hpp"

namespace zumi {

struct AppIdentity {
    std::string product_name;
    std::string version;
    std::string identifier;  // reverse-domain name; names the program's data folders
};

// The program's package: its name and description, as its build names it.
struct PackageInfo {
    std::string name;
    std::string description;
};

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Icon {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

struct WindowConfig {
    std::string label = "main";
    std::string url = "index.html";  // a page of the embedded assets, relative to the app origin
    std::string title = "Zumi";
    int width = 800;  // logical pixels of the content
    int height = 600;
    std::optional<int> min_width;
    std::optional<int> min_height;
    bool center = false;
    bool decorations = true;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool visible = true;
    bool focus = true;
    std::optional<Rgba> background_color;  // window and web view, before the first paint
    // The browser-engine argument line as the configuration gives it; engine_tuning() maps the
    // switches that have a meaning on this engine.
    std::string additional_browser_args;
};

struct AppContext {
    AppIdentity identity;
    PackageInfo package;
    std::vector<WindowConfig> windows;
    AssetTable assets;
    Grant grant;
    // The window's and the tray's picture at several sizes, so that the desktop takes the one
    // it draws rather than scaling one; empty: no icon.
    std::vector<Icon> default_icons;
    // Puts the page-side library on the page as a global object (window.__ZUMI__.core, .event,
    // .window) for pages that carry no copy of their own.
    bool global_api = false;
};

// The scheme and origin under which the embedded assets are served.
inline constexpr const char* app_scheme = "zumi";
inline constexpr const char* app_origin = "zumi://localhost";

}  // namespace zumi
