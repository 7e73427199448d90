#include "shell/compositing_switch.hpp"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "common/environment/started_programs_environment.hpp"

extern char** environ;

namespace zumi {

namespace {

constexpr const char* switch_name = "WEBKIT_DISABLE_COMPOSITING_MODE";

// Set at the program's start, before its own static objects are made: constant-initialised.
constinit char** given_environment = nullptr;
constinit char** readied_environment = nullptr;
constinit bool published = false;

}  // namespace

bool user_set_compositing_switch() {
    return !published && std::getenv(switch_name) != nullptr;
}

void ready_compositing_switch() {
    char** const given = environ;
    // setenv builds a new array, the C library's own: later changes of the environment extend it.
    if (setenv(switch_name, "1", 0) != 0 || environ == given) return;
    given_environment = given;
    readied_environment = environ;
    environ = given;
}

void publish_compositing_switch() {
    if (!readied_environment) return;
    char** expected = given_environment;
    if (!std::atomic_ref<char**>(environ).compare_exchange_strong(expected, readied_environment)) {
        return;
    }
    published = true;
    const std::size_t name_length = std::strlen(switch_name);
    for (char** entry = readied_environment; *entry; ++entry) {
        if (std::strncmp(*entry, switch_name, name_length) == 0 && (*entry)[name_length] == '=') {
            keep_from_started_programs(*entry);
        }
    }
}

bool compositing_switch_published() {
    return published;
}

}  // namespace zumi
