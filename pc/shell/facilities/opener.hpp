#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace zumi::shell {

// Whether the opener may hand `url` to the system: http and https addresses with a host, and
// mailto and tel addresses; nothing with white space or control characters in it.
bool url_in_opener_scope(std::string_view url);

inline constexpr std::string_view kOpenerScopeRefusal = "url not allowed by the opener scope";

// Opens an address in the program the user chose for it (the system browser for web
// addresses). Never runs a shell and never waits for the program. Refuses addresses outside
// `url_in_opener_scope`.
class Opener {
  public:
    virtual ~Opener() = default;
    virtual std::expected<void, std::string> open_url(std::string_view url) = 0;
};

}  // namespace zumi::shell
