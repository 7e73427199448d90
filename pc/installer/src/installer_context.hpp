#pragma once
// The installer's application configuration: identity, its one window "main", the page's grant
// of shell commands and the embedded page. Fixed at build time.

#include "shell/config.hpp"

namespace zumi::installer {

WindowConfig installer_window();

AppContext installer_context(AssetTable assets);

}  // namespace zumi::installer
