#pragma once
// The GTK main loop's thread owns every GTK and WebKit call. Other threads hand work to it.

#include <functional>

namespace zumi {

// Runs `fn` on the main loop's thread, after every function posted before it (FIFO, from any
// thread). Functions posted before the loop runs wait for it. An exception escaping `fn` is
// reported on standard error and goes no further.
void post_to_main(std::function<void()> fn);

// Whether the caller runs on the main loop's thread (the thread that built the application).
bool on_main_thread();

// Records the calling thread as the main loop's thread.
void mark_main_thread();

}  // namespace zumi
