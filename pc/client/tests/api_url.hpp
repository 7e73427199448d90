/*
 * A scoped guard over one process-wide environment variable. The constructor saves any current
 * value before applying the new one, or unsetting it for nullopt. The destructor restores the
 * saved value, or unsets it if there was none.
 */
#pragma once
// Sets QUORVENADLIX_API_URL for one test and puts the old value back.

#include <cstdlib>
#include <optional>
#include <string>

#include "client/src/api/api_client.hpp"

namespace zumi::testing {

class ApiUrl {
  public:
    explicit ApiUrl(std::optional<std::string> value) {
        if (const char* old = std::getenv(kApiUrlVariable)) old_ = old;
        set(value);
    }
    ~ApiUrl() { set(old_); }
    // Copying is forbidden so that exactly one guard restores the saved value.
    ApiUrl(const ApiUrl&) = delete;
    ApiUrl& operator=(const ApiUrl&) = delete;

  private:
    static void set(const std::optional<std::string>& value) {
        if (value)
            setenv(kApiUrlVariable, value->c_str(), 1);
        else
            unsetenv(kApiUrlVariable);
    }
    std::optional<std::string> old_;
};

}  // namespace zumi::testing
