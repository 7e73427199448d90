#pragma once
// Managed states: one value per type, registered once and kept until the process ends. Lookups
// are safe from any thread; a value's own mutable parts carry their own locks.

#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <typeindex>

namespace zumi {

class StateRegistry {
  public:
    // Registers `value` unless a state of the same type exists; false when one did (the new
    // value is then dropped and the first stays).
    template <class T>
    bool add(std::shared_ptr<T> value) {
        std::unique_lock lock(mutex_);
        return states_.emplace(std::type_index(typeid(T)), std::move(value)).second;
    }

    // The registered state of type T, or null.
    template <class T>
    T* find() const {
        std::shared_lock lock(mutex_);
        auto it = states_.find(std::type_index(typeid(T)));
        return it == states_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

  private:
    mutable std::shared_mutex mutex_;
    std::map<std::type_index, std::shared_ptr<void>> states_;
};

}  // namespace zumi
