/*
 * Runs a callable on a new pthread with a larger stack and joins it. A callable that throws ends
 * the whole process with code 101 after printing one line.
 */
#include "shell/context_thread.hpp"

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

#include "shell/fatal.hpp"

namespace zumi {

namespace {

void* context_thread_main(void* arg) {
    // The callable belongs to the caller and outlives the thread, because the caller joins before
    // returning.
    const auto& body = *static_cast<const std::function<void()>*>(arg);
    try {
        body();
        return nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the generated application context failed during creation: %s\n",
                     e.what());
    } catch (...) {
        std::fprintf(stderr, "the generated application context failed during creation\n");
    }
    std::fflush(stderr);
    _exit(101);
}

}  // namespace

void run_on_context_thread(const std::function<void()>& body) {
    pthread_attr_t attr;
    pthread_t thread;
    // A failed attribute step skips pthread_create, so `created` is false and `thread` is never
    // joined.
    const bool created = pthread_attr_init(&attr) == 0 &&
                         pthread_attr_setstacksize(&attr, context_thread_stack_bytes) == 0 &&
                         pthread_create(&thread, &attr, context_thread_main,
                                        const_cast<std::function<void()>*>(&body)) == 0;
    pthread_attr_destroy(&attr);
    if (!created) fatal("unable to create thread with 8MiB stack");
    pthread_join(thread, nullptr);
}

}  // namespace zumi
