/*
 * `Runtime` wraps two `ElasticPool`s that share one idle lifetime. `spawn` goes to the worker pool
 * and `spawn_blocking` to the blocking pool. `shutdown` raises the stop request and then shuts
 * down both pools.
 */
#include "common/runtime/runtime.hpp"

namespace zumi {

Runtime::Runtime() : Runtime(Options{}) {}

Runtime::Runtime(Options options)
    : workers_({.max_threads = options.max_workers, .idle_lifetime = options.idle_lifetime}),
      blocking_({.max_threads = options.max_blocking, .idle_lifetime = options.idle_lifetime}) {}

Runtime::~Runtime() {
    shutdown();
}

Runtime& Runtime::global() {
    // Initialising a function-local static is thread-safe, so concurrent first calls create only
    // one runtime.
    static Runtime* runtime = new Runtime();
    return *runtime;
}

bool Runtime::spawn(Task task) {
    return workers_.submit(std::move(task));
}

bool Runtime::spawn_blocking(Task task) {
    return blocking_.submit(std::move(task));
}

void Runtime::shutdown() {
    // Stop is requested first, so loops watching `stop_token()` end and the pools' waits for
    // running tasks can finish.
    stop_.request_stop();
    workers_.shutdown();
    blocking_.shutdown();
}

}  // namespace zumi
