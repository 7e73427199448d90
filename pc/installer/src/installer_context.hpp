#pragma once
// The installer's application configuration: identity, its one small fixed window "main", the
// page's grant of shell commands, the window icon and the embedded page. Fixed at build time.

#include "shell/config.hpp"

namespace zumi::installer {

// 460 × 580, centred, without frame, neither resizable nor maximizable.
WindowConfig installer_window();

// The shell's core default sets and the window's close, minimize and start_dragging: 100 wire
// names for the window "main". No opener and no maximize toggle.
Grant installer_grant();

// The whole configuration over the embedded page `assets`. The page takes the shell's
// page-side library from the injected global object.
AppContext installer_context(AssetTable assets);

}  // namespace zumi::installer
