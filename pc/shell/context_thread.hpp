#pragma once
// Programs build their application context on a thread with an 8 MiB stack, as the generated
// context may need a deep stack.

#include <functional>
#include <optional>
#include <utility>

namespace zumi {

inline constexpr std::size_t context_thread_stack_bytes = 8 * 1024 * 1024;

// Runs `body` on a new thread with an 8 MiB stack and waits for it. When `body` throws, one line
// goes to standard error and the process ends with exit code 101. When the thread cannot be
// created, the program stops with "unable to create thread with 8MiB stack".
void run_on_context_thread(const std::function<void()>& body);

template <class Build>
auto build_on_context_thread(Build build) -> decltype(build()) {
    std::optional<decltype(build())> result;
    run_on_context_thread([&] { result.emplace(build()); });
    return std::move(*result);
}

}  // namespace zumi
