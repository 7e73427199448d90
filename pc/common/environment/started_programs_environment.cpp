/*
 * Hides one environment entry, recognised by its pointer, from the environment passed to started
 * programs; the pointer is stored atomically and constant-initialised, so it can be read even
 * during static initialisation.
 */
#include "common/environment/started_programs_environment.hpp"

#include <atomic>
#include <cstring>

extern char** environ;

namespace zumi {

namespace {

// Set at the program's start, before its own static objects are made: constant-initialised.
constinit std::atomic<const char*> kept{nullptr};

}  // namespace

void keep_from_started_programs(const char* entry) {
    kept.store(entry);
}

std::vector<char*> started_programs_environment() {
    const char* const left_out = kept.load();
    std::vector<char*> out;
    for (char** entry = environ; entry && *entry; ++entry) {
        // Compared by address: a different string with the same text is passed on.
        if (*entry != left_out) out.push_back(*entry);
    }
    out.push_back(nullptr);
    return out;
}

std::string name_kept_from_started_programs() {
    const char* const left_out = kept.load();
    for (char** entry = environ; left_out && entry && *entry; ++entry) {
        // The name is given only while the kept string is still in environ; strcspn stops at '='
        // or at the string's end.
        if (*entry == left_out) return std::string(left_out, std::strcspn(left_out, "="));
    }
    return {};
}

}  // namespace zumi
