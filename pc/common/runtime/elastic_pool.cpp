/*
 * Implements `ElasticPool` on one shared `State` guarded by a single mutex. `submit` queues a task
 * and then either wakes an idle thread or starts a detached one running `work`. `work` drains the
 * queue until the pool is stopping or the thread has stayed idle past `idle_lifetime`. `threads`
 * counts live workers and `idle` counts those waiting on `task_ready`. `shutdown` sets `stopping`,
 * empties the queue and waits on `all_ended` until `threads` is zero. Each thread holds its own
 * `shared_ptr` to the state, so the state outlives the pool object while a thread is still
 * leaving.
 */
#include "common/runtime/elastic_pool.hpp"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace zumi {

struct ElasticPool::State {
    explicit State(Options options) : options(options) {}
    const Options options;
    std::mutex mutex;
    std::condition_variable task_ready;
    std::condition_variable all_ended;
    std::deque<Task> queue;
    std::size_t threads = 0;
    std::size_t idle = 0;
    bool stopping = false;
};

ElasticPool::ElasticPool(Options options) : state_(std::make_shared<State>(options)) {}

ElasticPool::~ElasticPool() {
    shutdown();
}

namespace {

void run_guarded(Task& task) {
    try {
        task();
    } catch (...) {
        // The exception is swallowed so that the worker thread goes on taking tasks.
        std::fputs("zumi: a background task ended with an exception\n", stderr);
    }
}

}  // namespace

void ElasticPool::work(const std::shared_ptr<State>& state) {
    std::unique_lock lock(state->mutex);
    for (;;) {
        if (!state->queue.empty()) {
            Task task = std::move(state->queue.front());
            state->queue.pop_front();
            lock.unlock();
            run_guarded(task);
            task = nullptr;  // its captures are released outside the lock
            lock.lock();
            continue;
        }
        if (state->stopping) break;
        ++state->idle;
        // With its predicate, `wait_for` returns false only when the lifetime ran out with no task
        // queued and no stop; the thread then ends.
        bool has_work = state->task_ready.wait_for(lock, state->options.idle_lifetime, [&] {
            return !state->queue.empty() || state->stopping;
        });
        --state->idle;
        if (!has_work) break;
    }
    // The count drops under the lock, and the last thread to leave wakes `shutdown`.
    if (--state->threads == 0) state->all_ended.notify_all();
}

bool ElasticPool::submit(Task task) {
    std::unique_lock lock(state_->mutex);
    if (state_->stopping) return false;
    state_->queue.push_back(std::move(task));
    // Every queued task already has an idle thread to take it, so no new thread is needed.
    // Example: 2 idle threads and 2 queued tasks get a notify, and no thread is started.
    if (state_->idle >= state_->queue.size()) {
        state_->task_ready.notify_one();
        return true;
    }
    // At the limit, the task waits in the queue for a busy thread to come back to the loop.
    if (state_->threads >= state_->options.max_threads) return true;
    try {
        std::thread([state = state_] { work(state); }).detach();
        // A new thread locks the mutex first, so it cannot decrement `threads` before this
        // increment, which runs while `submit` still holds the lock.
        ++state_->threads;
    } catch (const std::system_error&) {
        if (state_->threads > 0) return true;  // a running thread will take it
        // The mutex is released before `refused` is destroyed, so the task's captures are
        // destroyed outside the lock.
        Task refused = std::move(state_->queue.back());
        state_->queue.pop_back();
        lock.unlock();
        return false;
    }
    return true;
}

void ElasticPool::shutdown() {
    std::deque<Task> dropped;
    std::unique_lock lock(state_->mutex);
    state_->stopping = true;
    // The swap takes every queued task out. They are destroyed after unlocking, so their captures'
    // destructors run without the mutex held.
    dropped.swap(state_->queue);
    state_->task_ready.notify_all();
    lock.unlock();
    dropped.clear();
    lock.lock();
    state_->all_ended.wait(lock, [&] { return state_->threads == 0; });
}

std::size_t ElasticPool::thread_count() const {
    std::lock_guard lock(state_->mutex);
    return state_->threads;
}

}  // namespace zumi
