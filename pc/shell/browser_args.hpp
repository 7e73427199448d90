#pragma once
// The browser-engine argument line of a window configuration is kept as data; the switches that
// have a meaning for WebKitGTK are mapped here (docs/shell.md, "Engine argument line", gives what
// each choice measured).

#include <string_view>

namespace zumi {

struct EngineTuning {
    // --enable-low-end-device-mode: the document browser's cache model (the drawing mode follows
    // the display's GL instead: software_gl.hpp).
    bool low_end_device = false;
};

EngineTuning engine_tuning(std::string_view browser_args);

}  // namespace zumi
