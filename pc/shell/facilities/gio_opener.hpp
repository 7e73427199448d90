#pragma once

#include "shell/facilities/opener.hpp"

namespace zumi::shell {

// Opens addresses with the desktop's default handler for their scheme
// (g_app_info_launch_default_for_uri): the handler is started with the address as one argument
// and the environment of the programs this one starts (started_programs_environment.hpp),
// without a shell, and is not waited for. Callable from any thread.
class GioOpener final : public Opener {
  public:
    std::expected<void, std::string> open_url(std::string_view url) override;
};

}  // namespace zumi::shell
