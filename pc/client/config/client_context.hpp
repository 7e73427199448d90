#pragma once
// The client's application configuration: identity, its one window "main", the engine's argument
// line, the page's grant of shell commands and the embedded page. Fixed at build time.

#include <string_view>

#include "shell/config.hpp"

namespace zumi::client {

// The engine argument line of the window, kept as the configuration gives it (211 characters).
inline constexpr std::string_view browser_args =
    "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection "
    "--enable-low-end-device-mode --in-process-gpu --disable-background-networking "
    "--disable-component-update --disable-extensions --js-flags=--lite-mode";

inline constexpr std::string_view main_window_label = "main";

WindowConfig client_window();

// The shell commands the page may call: 103 wire names, for the window "main" and the app
// origin only, with the opener's URL scope.
Grant client_grant();

// The whole configuration over the embedded page `assets`, with the default window icon.
AppContext client_context(AssetTable assets);

}  // namespace zumi::client
