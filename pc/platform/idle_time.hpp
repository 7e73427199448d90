#pragma once
// How long the user has left keyboard and mouse alone, for the presence heartbeat.

#include <chrono>
#include <memory>
#include <optional>

namespace zumi::platform {

class IdleSource {
  public:
    virtual ~IdleSource() = default;
    // Time since the last keyboard or mouse input; none when it cannot be told (no display, a
    // failed query).
    virtual std::optional<std::chrono::milliseconds> idle_time() = 0;
};

// The display's idle time from the X screen-saver extension. The display named by $DISPLAY is
// opened at the first query, and again at a later query while it cannot be opened. Use it from
// one thread at a time.
std::unique_ptr<IdleSource> display_idle_source();

}  // namespace zumi::platform
