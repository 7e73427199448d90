#pragma once

#include <atomic>

#include "shell/facilities/engine_suspension.hpp"

namespace zumi::shell {

// Counts suspensions and resumptions and remembers the last state asked for.
class FakeEngineSuspension final : public EngineSuspension {
  public:
    void set_suspended(bool suspended) override {
        count(suspended);
        suspended_ = suspended;
    }

    bool suspended() const { return suspended_.load(); }

  private:
    std::atomic<bool> suspended_{false};
};

}  // namespace zumi::shell
