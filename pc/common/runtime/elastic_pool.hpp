#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace zumi {

using Task = std::move_only_function<void()>;

// A thread pool that grows on demand: a task goes to an idle thread when there is one, otherwise
// to a new thread, up to `max_threads` (beyond that it waits in the queue). Threads left idle for
// `idle_lifetime` end. So a long task never keeps a short one waiting while the pool has room.
// An exception that escapes a task is caught and reported on standard error.
class ElasticPool {
  public:
    struct Options {
        std::size_t max_threads;
        std::chrono::steady_clock::duration idle_lifetime;
    };

    explicit ElasticPool(Options options);
    ~ElasticPool();  // shutdown()
    ElasticPool(const ElasticPool&) = delete;
    ElasticPool& operator=(const ElasticPool&) = delete;

    // False when the task was refused (the pool is shut down or no thread could be started); the
    // task is then destroyed without running.
    bool submit(Task task);

    // Refuses new tasks, destroys the queued ones without running them and waits until the
    // running tasks have ended.
    void shutdown();

    std::size_t thread_count() const;

  private:
    struct State;
    static void work(const std::shared_ptr<State>& state);
    std::shared_ptr<State> state_;  // shared with the threads, which are detached
};

}  // namespace zumi
