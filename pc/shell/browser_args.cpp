/*
 * Splits the argument line on spaces and tabs and sets low_end_device when one word is exactly the
 * low-end switch; every other word is ignored.
 */
#include "shell/browser_args.hpp"

namespace zumi {

EngineTuning engine_tuning(std::string_view browser_args) {
    EngineTuning tuning;
    while (!browser_args.empty()) {
        const auto start = browser_args.find_first_not_of(" \t");
        if (start == std::string_view::npos) break;
        browser_args.remove_prefix(start);
        const auto end = browser_args.find_first_of(" \t");
        const auto word = browser_args.substr(0, end);
        if (word == "--enable-low-end-device-mode") tuning.low_end_device = true;
        // With no separator after the word, the whole rest is dropped, which ends the loop.
        browser_args.remove_prefix(end == std::string_view::npos ? browser_args.size() : end);
    }
    return tuning;
}

}  // namespace zumi
