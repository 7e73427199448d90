#pragma once
// The installation, step by step: the install folder, the client program from the payload, the
// uninstaller, the shortcuts and the uninstall entry. No rollback: a failure leaves what the
// earlier steps did, and a retry runs every step again.

#include <expected>
#include <string>

#include "installer/src/engine.hpp"
#include "installer/src/progress.hpp"

namespace zumi::installer {

// Progress: ("prepare", 0.02), ("copy", 0.05), ("copy", rising to 0.8), ("shortcuts", 0.85),
// ("register", 0.95), ("done", 1.0); after a failure, no further event. Success clears
// `uninstalled`. Failure: the failing step's text. Callers hold `engine.state->steps`.
std::expected<void, std::string> run_install(const Engine& engine, const ProgressSink& progress,
                                             bool desktop);

}  // namespace zumi::installer
