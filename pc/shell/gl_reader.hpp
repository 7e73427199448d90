#pragma once
// The display's GL renderer read in a short-lived child process: the program itself started
// afresh, which gives its answer through a pipe and ends. A driver that crashes or hangs while
// its display opens thus costs the program at most the reading's time limit, never its life.

#include <chrono>
#include <future>
#include <string>

#include "shell/gl_renderer.hpp"

namespace zumi {

// How long the reading may take, from its start: the child is then killed.
inline constexpr std::chrono::seconds gl_reading_time_limit{3};

// The display the toolkit opened: its kind and its name (as `DISPLAY` or `WAYLAND_DISPLAY` give
// it).
struct ToolkitDisplay {
    GlPlatform platform;
    std::string name;
};

// Starts the reading of `display`'s renderer (gl_renderer_name). The future is ready once the
// child has ended and been reaped, at the latest at the time limit: empty text when there is no
// GL, the child could not start, crashed or gave no answer in time.
std::shared_future<std::string> read_gl_renderer(const ToolkitDisplay& display);

}  // namespace zumi
