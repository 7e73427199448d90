#pragma once
// A private home for one test: the client's local data folder ("session.json", the play-time
// queue) lies in a scratch folder, reached through an injected environment.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "client/config/app_identity.hpp"
#include "common/files/known_folders.hpp"
#include "common/files/tests/scratch_folder.hpp"

namespace zumi::testing {

class ClientFolders {
  public:
    // XDG_DATA_HOME and XDG_CONFIG_HOME inside the scratch folder; nothing else is set.
    Environment env() const {
        return [root = scratch_.path().string()](const char* name) -> std::optional<std::string> {
            if (std::string_view(name) == "XDG_DATA_HOME") return root + "/data";
            if (std::string_view(name) == "XDG_CONFIG_HOME") return root + "/config";
            return std::nullopt;
        };
    }
    std::filesystem::path local_data() const {
        return scratch_.path() / "data" / kApplicationIdentifier;
    }
    std::filesystem::path roaming_data() const {
        return scratch_.path() / "config" / kApplicationIdentifier;
    }
    std::filesystem::path scratch(std::string_view name) const { return scratch_ / name; }

    void sign_in(std::string_view token) const {
        std::filesystem::create_directories(local_data());
        testing::write_file(local_data() / "session.json",
                            R"({"token":")" + std::string(token) + R"("})");
    }

  private:
    testing::ScratchFolder scratch_;
};

}  // namespace zumi::testing
