#pragma once
// The client under WebKitWebDriver, so that its page can be driven; the session and the driver
// end with this object.

// cpp-httplib before Xlib, whose macros (Success, None) would rename its names.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "costs/processes.hpp"

namespace zumi::bench {

class DrivenClient {
  public:
    DrivenClient(const std::string& client, const std::vector<std::string>& env);
    ~DrivenClient();
    DrivenClient(const DrivenClient&) = delete;
    DrivenClient& operator=(const DrivenClient&) = delete;

    // Runs `script` asynchronously on the page (its last argument is the callback) with `args`
    // and gives its answer; ends the benchmark when the page does not answer.
    nlohmann::json run(const char* script, const nlohmann::json& args = nlohmann::json::array());

    // The client: the driver's child.
    pid_t client() const { return client_; }

  private:
    int port_;
    pid_t driver_ = -1;
    pid_t client_ = -1;
    httplib::Client http_;
    std::string session_;
};

}  // namespace zumi::bench
