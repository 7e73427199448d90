/*
 * Queues functions from any thread and runs them in batches from a single idle source on GLib's
 * default main context. post_to_main appends under the mutex and attaches a source only when none
 * is pending. drain takes the whole queue and runs it. It keeps the source alive when tasks
 * arrived during the batch, since those posts attached no source of their own. The main thread's
 * id is kept apart, for on_main_thread.
 */
#include "shell/main_thread.hpp"

#include <glib.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace zumi {

namespace {

std::mutex queue_mutex;
std::deque<std::function<void()>> queue;
// True from attaching the idle source until drain returns G_SOURCE_REMOVE; while true, posts only
// append.
bool drain_scheduled = false;
std::atomic<std::thread::id> main_thread_id{};

gboolean drain(gpointer) {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(queue_mutex);
        // The queue is taken out so that tasks run without the lock: a task may post again without
        // deadlocking on the mutex.
        batch.swap(queue);
    }
    for (auto& fn : batch) {
        try {
            fn();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zumi shell: a task on the main thread failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "zumi shell: a task on the main thread failed\n");
        }
    }
    std::lock_guard lock(queue_mutex);
    if (!queue.empty()) return G_SOURCE_CONTINUE;
    drain_scheduled = false;
    return G_SOURCE_REMOVE;
}

}  // namespace

void post_to_main(std::function<void()> fn) {
    std::lock_guard lock(queue_mutex);
    queue.push_back(std::move(fn));
    if (drain_scheduled) return;
    drain_scheduled = true;
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, drain, nullptr, nullptr);
    g_source_attach(source, g_main_context_default());
    g_source_unref(source);
}

bool on_main_thread() {
    return main_thread_id.load() == std::this_thread::get_id();
}

void mark_main_thread() {
    main_thread_id.store(std::this_thread::get_id());
}

}  // namespace zumi
