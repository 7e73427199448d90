#pragma once
// The state shared with the live notification loop: its wake signal.

#include "common/runtime/wake_signal.hpp"

namespace zumi {

// Copies share the signal. The live loop waits on it; the page's reconnect command fires it.
struct Live {
    WakeSignalPtr wake = new_wake_signal();
};

}  // namespace zumi
