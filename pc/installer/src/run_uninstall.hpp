#pragma once
// The uninstallation: the client program, its shortcuts and its uninstall entry. The
// uninstaller and the install folder go after the program's end (exit_cleanup.hpp).

#include <expected>
#include <string>

#include "installer/src/engine.hpp"
#include "installer/src/progress.hpp"

namespace zumi::installer {

// Progress: ("prepare", 0.1), ("shortcuts", 0.5), ("register", 0.8), ("done", 1.0). Its only
// failure, "Zumi Store est ouvert. Ferme-le, puis réessaie.", comes when the client's file
// cannot be deleted; nothing else happens then. Success sets `uninstalled`. Callers hold
// `engine.state->steps`.
std::expected<void, std::string> run_uninstall(const Engine& engine, const ProgressSink& progress);

}  // namespace zumi::installer
