/*
 * Wires one shared Engine into both the command handler and the run-event callback, builds the app
 * and hands control to its event loop.
 */
#include "installer/src/installer_main.hpp"

#include <memory>

#include "common/runtime/runtime.hpp"
#include "installer/src/command_handler.hpp"
#include "installer/src/exit_cleanup.hpp"
#include "installer/src/installer_context.hpp"
#include "shell/app.hpp"
#include "shell/context_thread.hpp"

namespace zumi::installer {

void installer_main(AssetTable page, ClientPayload payload, StartOptions options) {
    // Shared because the command handler and the run callback each keep a reference to it, and
    // both outlive this frame inside the event loop.
    auto engine = std::make_shared<Engine>();
    engine->payload = payload;
    engine->arguments = std::move(options.arguments);

    AppBuilder builder;
    builder.command_handler(installer_command_handler(engine, Runtime::global()));
    builder.allow_automation(options.allow_automation);

    AppContext context = build_on_context_thread([&page] { return installer_context(page); });
    auto app = builder.build(std::move(context));
    // Without a built app the process ends here, so run is reached only with a valid app.
    if (!app) fatal("impossible de démarrer l'installateur: " + app.error());
    (*app)->run([engine](App&, const RunEvent& event) { on_run_event(*engine, event); });
}

}  // namespace zumi::installer
