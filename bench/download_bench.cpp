// Download benchmark against a loopback HTTP server (a child process, so its copies of the
// archive do not count in our memory): unlimited download to disk against `curl -s -o`, the
// accuracy of the bandwidth limit against `curl --limit-rate`, the whole install (download,
// SHA-256 check, extraction) against `curl -o && sha256sum -c && unzip -q`, and the peak memory
// growth of this process during the install.
//
//   download_bench [--size-mib N (default 1024)]

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "client/src/download_job.hpp"
#include "client/src/file_digest.hpp"
#include "testkit/scripted_server.hpp"
#include "testkit/zip/zip_writer.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kLimitsBps[] = {5'000'000, 50'000'000};
constexpr double kLimitSeconds = 8.0;  // each limited download lasts about this long
constexpr const char* kSlug = "bench-game";

// The archive served as /<name>: one stored entry of `bytes` bytes that do not repeat.
struct Served {
    std::string name;
    std::uint64_t bytes;
};

std::string make_archive(std::uint64_t bytes) {
    std::string data(bytes, '\0');
    std::uint32_t x = 2463534242u;
    for (char& c : data) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    const zumi::testkit::ZipEntry entry{
        .name = "game.bin", .data = std::move(data), .method = zumi::testkit::ZipMethod::stored};
    return zumi::testkit::build_zip({&entry, 1});
}

// Child: writes each archive to `work` (for the digests), serves them, reports its port on
// `port_pipe` and stops once `stop_pipe` reaches its end.
[[noreturn]] void serve(const fs::path& work, const std::vector<Served>& archives, int port_pipe,
                        int stop_pipe) {
    zumi::testkit::ScriptedServer server;
    for (const Served& served : archives) {
        std::string archive = make_archive(served.bytes);
        std::ofstream(work / served.name, std::ios::binary).write(archive.data(), archive.size());
        server.on("GET", "/" + served.name, zumi::testkit::serve_bytes(std::move(archive)));
    }
    const std::uint16_t port = server.port();
    if (::write(port_pipe, &port, sizeof port) != sizeof port) std::_Exit(1);
    char byte;
    while (::read(stop_pipe, &byte, 1) > 0) {
    }
    std::_Exit(0);
}

// Notes when the download ends (the first "verify") and when the job ends.
class TimingSink : public zumi::EventSink {
  public:
    void emit(std::string_view event, std::string payload) override {
        if (event != "game-progress") return;
        const std::lock_guard lock(mutex_);
        if (!downloaded_ && payload.find("\"phase\":\"verify\"") != std::string::npos)
            downloaded_ = Clock::now();
        if (payload.find("\"phase\":\"installed\"") != std::string::npos) installed_ = true;
        if (payload.find("\"phase\":\"error\"") != std::string::npos) last_error_ = payload;
    }
    Clock::time_point downloaded() const { return *downloaded_; }
    bool installed() const { return installed_; }
    const std::string& last_error() const { return last_error_; }

  private:
    std::mutex mutex_;
    std::optional<Clock::time_point> downloaded_;
    bool installed_ = false;
    std::string last_error_;
};

struct JobTimes {
    double download;
    double whole;
};

long status_kib(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
    }
    return 0;
}

void reset_peak_memory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

class Bench {
  public:
    Bench(fs::path work, std::uint16_t port) : work_(std::move(work)), port_(port) {}

    std::string url(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + name;
    }

    // One whole job with our code, into a fresh folder.
    JobTimes ours(const std::string& name, std::uint64_t limit_bps) {
        const fs::path folder = work_ / "games";
        fs::remove_all(folder);
        fs::create_directories(folder);
        auto sink = std::make_shared<TimingSink>();
        zumi::MirrorFailures mirrors;
        zumi::Runtime runtime;
        zumi::DownloadContext context{
            .events = sink,
            .runtime = &runtime,
            .client = *zumi::http::HttpClient::create({.user_agent = "ZumiStore/0.1.0"}),
            .rate = {},
            .jobs = {},
            .mirrors = &mirrors};
        context.rate.bucket->value.rate_bps = limit_bps;
        const fs::path archive = work_ / name;
        const auto start = Clock::now();
        zumi::download_job(context, std::make_shared<zumi::JobControl>(),
                           zumi::DownloadOrder{.folder = folder,
                                               .slug = kSlug,
                                               .urls = {url(name)},
                                               .size = fs::file_size(archive),
                                               .sha256 = *zumi::sha256_file_hex(archive),
                                               .launch = "game.bin",
                                               .version = "1.0"});
        const auto end = Clock::now();
        if (!sink->installed()) {
            std::fprintf(stderr, "our install failed: %s\n", sink->last_error().c_str());
            std::exit(1);
        }
        fs::remove_all(folder);
        return {std::chrono::duration<double>(sink->downloaded() - start).count(),
                std::chrono::duration<double>(end - start).count()};
    }

    // A shell pipeline's time.
    double reference(const std::string& command) const {
        const auto start = Clock::now();
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "failed: %s\n", command.c_str());
            std::exit(1);
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    std::string curl(const std::string& name, const std::string& options = "") const {
        return "curl -s -f " + options + " -o '" + (work_ / "curl.zip").string() + "' '" +
               url(name) + "'";
    }

    const fs::path& work() const { return work_; }

  private:
    fs::path work_;
    std::uint16_t port_;
};

std::string limited_name(std::uint64_t bps) {
    return "limited-" + std::to_string(bps) + ".zip";
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t mib = 1024;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--size-mib") == 0 && i + 1 < argc) {
            mib = std::strtoull(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: download_bench [--size-mib N]\n");
            return 2;
        }
    }
    const char* tmp = std::getenv("TMPDIR");
    const fs::path work = fs::path(tmp && *tmp ? tmp : "/tmp") / "zumi-download-bench";
    fs::remove_all(work);
    fs::create_directories(work);

    std::vector<Served> archives{{"game.zip", mib << 20}};
    for (const std::uint64_t bps : kLimitsBps)
        archives.push_back({limited_name(bps), static_cast<std::uint64_t>(bps * kLimitSeconds)});

    std::printf("preparing %llu MiB archive in %s ...\n", static_cast<unsigned long long>(mib),
                work.c_str());
    std::fflush(stdout);
    int port_pipe[2], stop_pipe[2];
    if (::pipe(port_pipe) != 0 || ::pipe(stop_pipe) != 0) return 1;
    const pid_t child = ::fork();
    if (child < 0) return 1;
    if (child == 0) {
        ::close(port_pipe[0]);
        ::close(stop_pipe[1]);
        serve(work, archives, port_pipe[1], stop_pipe[0]);
    }
    ::close(port_pipe[1]);
    ::close(stop_pipe[0]);
    std::uint16_t port = 0;
    if (::read(port_pipe[0], &port, sizeof port) != sizeof port) return 1;

    Bench bench(work, port);
    const double bytes = static_cast<double>(fs::file_size(work / "game.zip"));
    const fs::path archive = work / "game.zip";

    // Our whole install, which also times the download; memory measured from here.
    const long rss_before = status_kib("VmRSS:");
    reset_peak_memory();
    const JobTimes ours = bench.ours("game.zip", 0);
    const long peak_growth = status_kib("VmHWM:") - rss_before;

    const double curl_download = bench.reference(bench.curl("game.zip"));
    const fs::path out = work / "unzipped";
    fs::remove_all(out);
    const std::string digest = *zumi::sha256_file_hex(archive);
    const double pipeline =
        bench.reference(bench.curl("game.zip") + " && echo '" + digest + "  " +
                        (work / "curl.zip").string() + "' | sha256sum -c --quiet && unzip -q -o '" +
                        (work / "curl.zip").string() + "' -d '" + out.string() + "'");
    fs::remove_all(out);

    std::printf(
        "\nunlimited download      ours %7.3f s (%7.1f MB/s)   curl %7.3f s (%7.1f MB/s)"
        "   ratio %.2fx (goal >= 0.9)\n",
        ours.download, bytes / ours.download / 1e6, curl_download, bytes / curl_download / 1e6,
        curl_download / ours.download);
    for (const std::uint64_t bps : kLimitsBps) {
        const std::string name = limited_name(bps);
        const double size = static_cast<double>(fs::file_size(work / name));
        const double our_rate = size / bench.ours(name, bps).download;
        const double curl_rate =
            size / bench.reference(bench.curl(name, "--limit-rate " + std::to_string(bps)));
        std::printf(
            "limit %3llu MB/s          ours %7.2f MB/s (%+5.1f %%)          curl %7.2f MB/s "
            "(%+5.1f %%)   ratio %.3f (goal within 3 %%)\n",
            static_cast<unsigned long long>(bps / 1'000'000), our_rate / 1e6,
            (our_rate / bps - 1) * 100, curl_rate / 1e6, (curl_rate / bps - 1) * 100,
            our_rate / curl_rate);
    }
    std::printf(
        "whole install           ours %7.3f s                 pipeline %7.3f s"
        "               ratio %.2fx of the pipeline's time (goal <= 0.8)\n",
        ours.whole, pipeline, ours.whole / pipeline);
    std::printf("peak memory growth during our install: %ld KiB (goal <= 65536)\n", peak_growth);

    ::close(stop_pipe[1]);
    ::waitpid(child, nullptr, 0);
    fs::remove_all(work);
    return 0;
}
