/*
 * Runs the client under WebKitWebDriver on a loopback port and holds one WebDriver session for the
 * object's life. The constructor picks a port, starts the driver and polls its status. It then
 * opens a session that launches the client binary with --automation, raises the script timeout,
 * and takes the driver's first child as the client. run posts each script to that session. The
 * destructor deletes the session, stops the driver and kills the client if it is still alive.
 */
#include "costs/driven_client.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace zumi::bench {

namespace {

using namespace std::chrono_literals;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

// A free loopback port.
int free_port() {
    // Binding to port 0 lets the kernel pick a free loopback port, which getsockname reads back;
    // the socket is closed so that the driver can bind that port.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

}  // namespace

DrivenClient::DrivenClient(const std::string& client, const std::vector<std::string>& env)
    : port_(free_port()), http_("127.0.0.1", port_) {
    driver_ = start({"/usr/bin/WebKitWebDriver", "--host=127.0.0.1", "--port=" + std::to_string(port_)}, {.env = env}).pid;
    http_.set_read_timeout(120, 0);
    // Polls /status up to 400 times, 50 ms apart, for about 20 s; if the driver never answers, the
    // session request below fails.
    for (int i = 0; i < 400 && !http_.Get("/status"); ++i) std::this_thread::sleep_for(50ms);
    const nlohmann::json capabilities = {
        {"capabilities",
         {{"alwaysMatch",
           {{"browserName", "Zumi Store"},
            {"webkitgtk:browserOptions", {{"binary", client}, {"args", {"--automation"}}}}}}}}};
    const auto answer = http_.Post("/session", capabilities.dump(), "application/json");
    if (!answer || answer->status != 200) fail("no WebDriver session");
    session_ = "/session/" + nlohmann::json::parse(answer->body)["value"]["sessionId"].get<std::string>();
    // 120000 ms matches the 120 s read timeout set above, so a long page script neither times out
    // in the driver nor stops the HTTP read.
    http_.Post(session_ + "/timeouts", R"({"script": 120000})", "application/json");
    // process_tree lists the root first and then its descendants breadth-first, so tree[1] is the
    // first direct child of the driver that was found.
    const auto tree = process_tree(driver_);
    if (tree.size() < 2) fail("the driver started no client");
    client_ = tree[1];
}

DrivenClient::~DrivenClient() {
    // The shorter timeout keeps teardown from waiting 120 s on a driver that no longer answers.
    http_.set_read_timeout(10, 0);
    http_.Delete(session_);
    stop(driver_);
    // The driver ends its browser with the session; a client it left behind is ended here.
    if (kill(client_, 0) == 0) kill(client_, SIGKILL);
}

nlohmann::json DrivenClient::run(const char* script, const nlohmann::json& args) {
    const nlohmann::json body = {{"script", script}, {"args", args}};
    const auto answer = http_.Post(session_ + "/execute/async", body.dump(), "application/json");
    if (!answer) fail("the page did not answer");
    const auto value = nlohmann::json::parse(answer->body, nullptr, false);
    // A body that is not JSON, or that has no "value", ends the run and quotes the body.
    if (value.is_discarded() || !value.contains("value")) fail("the page answered " + answer->body);
    return value["value"];
}

}  // namespace zumi::bench
