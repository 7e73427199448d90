#pragma once

#include <atomic>
#include <cstdint>

namespace zumi::shell {

// Puts a window's web engine to rest while the window is hidden or minimised, and wakes it when
// the window comes back. Called on the main thread; every call does the engine work (callers
// skip repeated requests for the same state themselves). The counters may be read from any
// thread.
class EngineSuspension {
  public:
    virtual ~EngineSuspension() = default;
    virtual void set_suspended(bool suspended) = 0;

    std::uint64_t suspend_count() const { return suspends_.load(); }
    std::uint64_t resume_count() const { return resumes_.load(); }

  protected:
    void count(bool suspended) { (suspended ? suspends_ : resumes_).fetch_add(1); }

  private:
    std::atomic<std::uint64_t> suspends_{0};
    std::atomic<std::uint64_t> resumes_{0};
};

}  // namespace zumi::shell
