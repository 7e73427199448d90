#pragma once
// The download jobs that run now, one per game, and the control each shares with the commands
// that pause or cancel it.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "client/src/app/guarded.hpp"

namespace zumi {

enum class JobState : std::uint8_t { run = 0, paused = 1, cancelled = 2 };

// Shared between a running job and the game commands; the job reads `state` without any lock.
struct JobControl {
    std::atomic<JobState> state{JobState::run};
};

// The jobs by game slug. Copies share the map and its lock.
struct Jobs {
    using Map = std::map<std::string, std::shared_ptr<JobControl>, std::less<>>;
    std::shared_ptr<Guarded<Map>> map = std::make_shared<Guarded<Map>>();
};

}  // namespace zumi
