#pragma once

#include <chrono>
#include <cstddef>
#include <exception>
#include <expected>
#include <future>
#include <stop_token>
#include <type_traits>
#include <utility>

#include "common/runtime/elastic_pool.hpp"

namespace zumi {

// Why a task awaited with `run_blocking` gave no result.
enum class TaskError {
    failed,     // it ended with an exception
    abandoned,  // it never ran to its end (the runtime was shut down or refused it)
};

// The process's task runtime: a pool for async commands and background loops, and a separate
// pool for blocking work (hashing, extraction, socket receivers). Both grow on demand, so long
// jobs never starve short commands. Background loops watch `stop_token()`, which `shutdown`
// triggers, so tests can end them.
class Runtime {
  public:
    struct Options {
        std::size_t max_workers = 256;
        std::size_t max_blocking = 512;
        std::chrono::steady_clock::duration idle_lifetime = std::chrono::seconds(10);
    };

    Runtime();
    explicit Runtime(Options options);
    ~Runtime();  // shutdown()
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of the program; created on first use and never destroyed (the program ends
    // without tearing it down). Tests build their own `Runtime` instead.
    static Runtime& global();

    // Detached tasks; false when refused (after shutdown), the task then never runs.
    bool spawn(Task task);
    bool spawn_blocking(Task task);

    // Runs `fn` on the blocking pool and waits for its result. Call it from a worker task (or
    // any thread but the event loop's); the worker pool grows, so waiting here starves no one.
    template <class Fn>
    auto run_blocking(Fn fn) -> std::expected<std::invoke_result_t<Fn&>, TaskError>;

    std::stop_token stop_token() const { return stop_.get_token(); }

    // Requests stop, refuses new tasks, drops queued ones and waits until running tasks end.
    // Must not be called from one of this runtime's own tasks.
    void shutdown();

  private:
    std::stop_source stop_;
    ElasticPool workers_;
    ElasticPool blocking_;
};

template <class Fn>
auto Runtime::run_blocking(Fn fn) -> std::expected<std::invoke_result_t<Fn&>, TaskError> {
    using Result = std::invoke_result_t<Fn&>;
    std::promise<Result> promise;
    std::future<Result> future = promise.get_future();
    spawn_blocking([fn = std::move(fn), promise = std::move(promise)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>) {
                fn();
                promise.set_value();
            } else {
                promise.set_value(fn());
            }
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
    });
    // A task destroyed without running breaks its promise: future_error.
    try {
        if constexpr (std::is_void_v<Result>) {
            future.get();
            return {};
        } else {
            return future.get();
        }
    } catch (const std::future_error&) {
        return std::unexpected(TaskError::abandoned);
    } catch (...) {
        return std::unexpected(TaskError::failed);
    }
}

}  // namespace zumi
