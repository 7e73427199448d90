#pragma once
// The browser-engine argument line of a window configuration is kept as data; the switches that
// have a meaning for WebKitGTK are mapped here (see docs/shell-browser-arguments.md).

#include <string_view>

namespace zumi {

struct EngineTuning {
    bool low_memory_cache = false;  // --enable-low-end-device-mode: the smallest cache model
};

EngineTuning engine_tuning(std::string_view browser_args);

}  // namespace zumi
