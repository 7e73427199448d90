/*
 * Checks that build_on_context_thread runs its builder on a thread with at least
 * context_thread_stack_bytes of stack and hands back the builder's value. An exception thrown
 * while building ends the process with code 101 and a message carrying the exception's text.
 */
#include "shell/context_thread.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <stdexcept>

namespace zumi {
namespace {

TEST(ContextThread, BuildsOnAThreadWithAnEightMebibyteStack) {
    const auto stack = build_on_context_thread([] {
        pthread_attr_t attr;
        std::size_t size = 0;
        pthread_getattr_np(pthread_self(), &attr);
        pthread_attr_getstacksize(&attr, &size);
        pthread_attr_destroy(&attr);
        return size;
    });
    EXPECT_GE(stack, context_thread_stack_bytes);
}

TEST(ContextThreadDeathTest, AFailureEndsTheProcessWithCode101) {
    EXPECT_EXIT(build_on_context_thread([]() -> int { throw std::runtime_error("bad window"); }),
                ::testing::ExitedWithCode(101),
                "the generated application context failed during creation: bad window");
}

}  // namespace
}  // namespace zumi
