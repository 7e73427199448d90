// The store client's entry.

#include <malloc.h>

#include <string_view>

#include "client/src/run.hpp"
#include "client/ui/page_assets.hpp"

namespace {

// Lets WebKitWebDriver drive the window; end-to-end tests start the program with it.
constexpr std::string_view kAutomationSwitch = "--automation";

}  // namespace

int main(int argc, char** argv) {
    // Large blocks (the catalogue's answer is some 4 MB of text, parsed and written again) are
    // mapped on their own and go back to the system when freed. Left to adapt, the allocator
    // raises both thresholds after the first such block and keeps tens of megabytes of freed
    // memory in the arena of the thread that handled the answer.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    zumi::RunOptions options;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == kAutomationSwitch) options.allow_automation = true;
    }
    zumi::run(zumi::client_page_assets(), options);
}
