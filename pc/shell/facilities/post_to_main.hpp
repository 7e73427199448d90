#pragma once

#include <functional>

namespace zumi::shell {

// Runs a function on the thread of the GTK main loop, in the order of the calls; callable from
// any thread. The application frame provides it; facilities that must touch GTK from a worker
// thread take it at construction.
using PostToMain = std::function<void(std::function<void()>)>;

}  // namespace zumi::shell
