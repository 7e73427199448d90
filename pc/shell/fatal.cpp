/*
 * `_exit` skips atexit handlers and static destructors, so standard error is flushed by hand
 * first.
 */
#include "shell/fatal.hpp"

#include <unistd.h>

#include <cstdio>

namespace zumi {

void fatal(std::string_view message) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    _exit(101);
}

}  // namespace zumi
