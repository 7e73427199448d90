// fake-store: the local fake store as a program, for `scripts/run` and end-to-end tests.
// The first line on standard output is the port; the demo account's credentials follow.
// Runs until SIGINT or SIGTERM.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string_view>

#include "testkit/store/fake_store.hpp"

namespace {

using zumi::testkit::store::AnswerDelay;
using zumi::testkit::store::FakeStoreOptions;
using zumi::testkit::store::Json;

constexpr const char* kUsage =
    "usage: fake-store [--port N] [--seed FILE] [--archives DIR]\n"
    "                  [--archive-delay MS] [--archive-rate BYTES_PER_SECOND]\n"
    "                  [--answer-delay PATH_PREFIX=MS]...\n"
    "  --port 0 (the default) takes a free port; the port is printed first.\n"
    "  --answer-delay holds back the answers to the paths starting with PATH_PREFIX.\n";

bool parse_number(const char* text, long long max, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && out >= 0 && out <= max;
}

// "PATH_PREFIX=MS" as an answer delay.
bool parse_answer_delay(std::string_view text, AnswerDelay& out) {
    const auto equals = text.rfind('=');
    if (equals == std::string_view::npos || equals == 0) return false;
    long long ms = 0;
    const std::string number(text.substr(equals + 1));
    if (!parse_number(number.c_str(), 3'600'000, ms)) return false;
    out = {std::string(text.substr(0, equals)), std::chrono::milliseconds(ms)};
    return true;
}

bool parse_options(int argc, char** argv, FakeStoreOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        long long n = 0;
        if (flag == "--port" && parse_number(value, 65535, n))
            options.port = static_cast<int>(n);
        else if (flag == "--seed")
            options.seed = value;
        else if (flag == "--archives")
            options.archives = value;
        else if (flag == "--archive-delay" && parse_number(value, 3'600'000, n))
            options.archive_delay = std::chrono::milliseconds(n);
        else if (flag == "--archive-rate" && parse_number(value, 1LL << 40, n))
            options.archive_rate = static_cast<std::uint64_t>(n);
        else if (AnswerDelay held; flag == "--answer-delay" && parse_answer_delay(value, held))
            options.answer_delays.push_back(held);
        else
            return false;
    }
    return true;
}

// "Demo account: <email> / <password>" for the seed's demo user, if it names one.
std::string demo_credentials(const std::filesystem::path& seed_path) {
    std::ifstream in(seed_path);
    const Json seed = Json::parse(in, nullptr, false);
    if (!seed.is_object() || !seed.contains("demo_username")) return {};
    for (const Json& u : seed.value("users", Json::array()))
        if (u.value("username", "") == seed["demo_username"] && u.contains("password"))
            return "Demo account: " + u.value("email", "") + " / " + u.value("password", "") + "\n";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    FakeStoreOptions options;
    if (!parse_options(argc, argv, options)) {
        std::cerr << kUsage;
        return 2;
    }

    // Every thread inherits the blocked signals; the main thread collects them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    auto store = zumi::testkit::store::FakeStore::start(options);
    if (!store) {
        std::cerr << "fake-store: " << store.error() << "\n";
        return 1;
    }
    // One write, so a reader that has the port line also has the rest.
    const std::string banner =
        std::to_string((*store)->port()) + "\n" + demo_credentials(options.seed);
    std::fwrite(banner.data(), 1, banner.size(), stdout);
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    (*store)->stop();
    return 0;
}
