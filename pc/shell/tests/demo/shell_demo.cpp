// A minimal program on the shell: the fixture page in its window, one command and one event.
//   shell_demo [--automation]   (--automation lets WebKitWebDriver drive the window)

#include <cstring>
#include <thread>

#include "shell/app.hpp"
#include "shell/context_thread.hpp"

namespace zumi {
AssetTable shell_fixture_assets();
}

int main(int argc, char** argv) {
    using namespace zumi;
    bool automation = false;
    for (int i = 1; i < argc; ++i)
        automation = automation || std::strcmp(argv[i], "--automation") == 0;

    AppContext context = build_on_context_thread([] {
        AppContext c;
        c.identity = {"Zumi Shell Demo", "0.1.0", "mg.zumi.shell-demo"};
        WindowConfig window;
        window.title = "Zumi Shell Demo";
        window.center = true;
        window.background_color = Rgba{7, 9, 15, 255};
        c.windows = {window};
        c.assets = shell_fixture_assets();
        c.grant = Grant{
            "main", {"plugin:event|listen", "plugin:event|unlisten", "plugin:window|close"}, {}};
        return c;
    });

    AppBuilder builder;
    builder.allow_automation(automation).command_handler([](const Invocation& call) {
        if (call.command() != "ping") return false;
        // Answered from another thread, with an event first.
        std::thread([call] {
            call.app().emit("pinged", call.args());
            call.resolve({{"pong", call.args()}});
        }).detach();
        return true;
    });
    auto app = builder.build(std::move(context));
    if (!app) fatal("erreur au lancement de l'application " + app.error());
    (*app)->run();
}
