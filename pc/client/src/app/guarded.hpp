#pragma once
// A value and the lock that guards it, shared by handle between a managed state's copies.

#include <mutex>

namespace zumi {

template <class T>
struct Guarded {
    std::mutex mutex;
    T value{};
};

}  // namespace zumi
