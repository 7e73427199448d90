// The store client's entry.

#include <string_view>

#include "client/src/run.hpp"
#include "client/ui/page_assets.hpp"

namespace {

// Lets WebKitWebDriver drive the window; end-to-end tests start the program with it.
constexpr std::string_view kAutomationSwitch = "--automation";

}  // namespace

int main(int argc, char** argv) {
    zumi::RunOptions options;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == kAutomationSwitch) options.allow_automation = true;
    }
    zumi::run(zumi::client_page_assets(), options);
}
