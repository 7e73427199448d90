// The installer's entry.

#include <string>
#include <string_view>
#include <vector>

#include "installer/src/client_payload.hpp"
#include "installer/src/installer_main.hpp"
#include "installer/ui/page_assets.hpp"

namespace {

// Lets WebKitWebDriver drive the window; end-to-end tests start the program with it.
constexpr std::string_view kAutomationSwitch = "--automation";

}  // namespace

int main(int argc, char** argv) {
    zumi::installer::StartOptions options;
    options.arguments.assign(argv, argv + argc);
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == kAutomationSwitch) options.allow_automation = true;
    }
    zumi::installer::installer_main(zumi::installer_page_assets(), zumi::installer::client_payload(),
                                    std::move(options));
}
