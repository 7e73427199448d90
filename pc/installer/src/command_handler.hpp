#pragma once
// The installer's command handler: the page's "info", "launch", "install" and "uninstall".

#include <memory>

#include "common/runtime/runtime.hpp"
#include "installer/src/engine.hpp"
#include "shell/invocation.hpp"

namespace zumi::installer {

// Takes the call when its name is one of the four, exactly; false for any other name, which
// the bridge then refuses as unknown. "info" and "launch" answer at once; "install" (which needs
// `desktop`, a boolean) and "uninstall" run their steps on the runtime's pool for blocking work,
// one at a time, and answer when they end; their steps go to `progress`.
bool installer_invoke_handler(const Invocation& call, std::shared_ptr<const Engine> engine,
                              Runtime& runtime, ProgressSink progress);

// The application's command handler: installer_invoke_handler with the steps' progress emitted
// as "progress" to the calling application's pages.
CommandHandler installer_command_handler(std::shared_ptr<const Engine> engine, Runtime& runtime);

}  // namespace zumi::installer
