// Download benchmark against a loopback HTTP server (a child process, so its copies of the
// archive do not count in our memory). Rows, each with our figure, the reference tool's and
// their ratio, measured in the same run (medians over the rounds):
//   - unlimited download to disk against `curl -s -o`;
//   - the bandwidth limit at 1, 5, 20, 50 and 100 MB/s against `curl --limit-rate`;
//   - two downloads sharing a 50 MB/s limit against two `curl --limit-rate 25M` side by side;
//   - the whole install (download, SHA-256 check, extraction) against
//     `curl -o && sha256sum -c && unzip -q`, and the peak memory growth of this process during it.
// Download rates are measured while the body flows (ours from the first progress event to the
// end of the download, an unlimited curl's from its first byte to its end), so that the test
// server's preparation of each answer (it copies the archive) counts for neither side. A limited
// curl's figure is its own average: its limiter holds back the first byte. A final line says
// which goals hold.
//
//   download_bench [--size-mib N (default 512)] [--rounds N (default 3)]

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client/src/downloads/download_job.hpp"
#include "common/files/file_digest.hpp"
#include "testkit/scripted_server.hpp"
#include "testkit/zip/zip_writer.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kLimitsBps[] = {1'000'000, 5'000'000, 20'000'000, 50'000'000,
                                        100'000'000};
constexpr std::uint64_t kSharedLimitBps = 50'000'000;
constexpr double kLimitSeconds = 4.0;  // each limited download lasts about this long
constexpr double kLimitTolerance = 0.03;
constexpr double kUnlimitedGoal = 0.9;  // at least this share of curl's speed
constexpr double kInstallGoal = 0.8;    // at most this share of the pipeline's time
constexpr long kMemoryGoalKib = 64 * 1024;
constexpr int kOverlapAttempts = 3;  // side-by-side downloads tried until they overlap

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

double seconds_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

double median(std::vector<double> values) {
    std::ranges::sort(values);
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Notes every "download" event, the end of the download (the first "verify") and the end of
// the install.
class TimingSink : public zumi::EventSink {
  public:
    struct Sample {
        Clock::time_point at;
        std::uint64_t done;
    };

    void emit(std::string_view event, std::string payload) override {
        if (event != "game-progress") return;
        const auto now = Clock::now();
        const auto progress = nlohmann::json::parse(payload);
        const std::string phase = progress.at("phase");
        const std::lock_guard lock(mutex_);
        if (phase == "download") samples_.push_back({now, progress.at("done")});
        if (phase == "verify" && !downloaded_) {
            downloaded_ = now;
            samples_.push_back({now, progress.at("done")});
        }
        if (phase == "installed") installed_ = true;
        if (phase == "error") last_error_ = payload;
    }
    bool installed() const { return installed_; }
    const std::string& last_error() const { return last_error_; }
    Clock::time_point downloaded() const { return *downloaded_; }
    Clock::time_point first_sample() const { return samples_.front().at; }

    // Bytes per second between the first sample at or after `from` and the last at or before
    // `to` (samples come every 200 ms).
    double rate_within(Clock::time_point from, Clock::time_point to) const {
        const auto first = std::ranges::find_if(samples_, [&](const Sample& s) { return s.at >= from; });
        const auto last = std::ranges::find_if(samples_.rbegin(), samples_.rend(),
                                               [&](const Sample& s) { return s.at <= to; });
        return static_cast<double>(last->done - first->done) / seconds_between(first->at, last->at);
    }

  private:
    std::mutex mutex_;
    std::vector<Sample> samples_;
    std::optional<Clock::time_point> downloaded_;
    bool installed_ = false;
    std::string last_error_;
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

// One of our jobs as it ran.
struct OurRun {
    Clock::time_point start;
    Clock::time_point end;
    std::shared_ptr<TimingSink> sink;

    double whole_seconds() const { return seconds_between(start, end); }
};

// The jobs' summed rate while all of them were receiving body bytes, so that the time before
// the test server answers (it copies the archive for each request) counts for none. Nothing when
// several flowed together for less than a second.
std::optional<double> flowing_rate(const std::vector<OurRun>& runs) {
    Clock::time_point from = Clock::time_point::min(), to = Clock::time_point::max();
    for (const OurRun& run : runs) {
        from = std::max(from, run.sink->first_sample());
        to = std::min(to, run.sink->downloaded());
    }
    if (runs.size() > 1 && to - from < std::chrono::seconds(1)) return std::nullopt;
    double sum = 0;
    for (const OurRun& run : runs) sum += run.sink->rate_within(from, to);
    return sum;
}

class Bench {
  public:
    Bench(fs::path work, std::uint16_t port)
        : work_(std::move(work)),
          port_(port),
          client_(*zumi::http::HttpClient::create({.user_agent = "ZumiStore/0.1.0"})) {}

    std::string url(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + name;
    }

    // Our whole jobs, side by side, one per archive, each into a fresh folder, all under one limit.
    std::vector<OurRun> ours(const std::vector<std::string>& names, std::uint64_t limit_bps) {
        zumi::MirrorFailures mirrors;
        zumi::DownloadRate rate;
        rate.bucket->value = {.rate_bps = limit_bps, .last_refill = Clock::now()};

        std::vector<OurRun> runs;
        std::vector<zumi::DownloadOrder> orders;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const fs::path folder = work_ / ("games-" + std::to_string(i));
            fs::remove_all(folder);
            fs::create_directories(folder);
            const fs::path archive = work_ / names[i];
            runs.push_back({.start = {}, .end = {}, .sink = std::make_shared<TimingSink>()});
            orders.push_back({.folder = folder,
                              .slug = "bench-game-" + std::to_string(i),
                              .urls = {url(names[i])},
                              .size = fs::file_size(archive),
                              .sha256 = digest(names[i]),
                              .launch = "game.bin",
                              .version = "1.0"});
        }
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < names.size(); ++i) {
            threads.emplace_back([&, i] {
                const zumi::DownloadContext context{.events = runs[i].sink,
                                                    .runtime = &runtime_,
                                                    .client = client_,
                                                    .rate = rate,
                                                    .jobs = {},
                                                    .mirrors = &mirrors};
                runs[i].start = Clock::now();
                zumi::download_job(context, std::make_shared<zumi::JobControl>(), orders[i]);
                runs[i].end = Clock::now();
            });
        }
        threads.clear();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!runs[i].sink->installed()) {
                std::fprintf(stderr, "our install failed: %s\n", runs[i].sink->last_error().c_str());
                std::exit(1);
            }
            fs::remove_all(orders[i].folder);
        }
        return runs;
    }

    // A shell command's time.
    double time_command(const std::string& command) const {
        const auto start = Clock::now();
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "failed: %s\n", command.c_str());
            std::exit(1);
        }
        return seconds_between(start, Clock::now());
    }

    std::string curl(const std::string& name, const std::string& options = "",
                     const std::string& out = "curl.zip") const {
        return "curl -s -f " + options + " -o '" + (work_ / out).string() + "' '" + url(name) + "'";
    }

    // An unlimited curl's rate from its first body byte to its end.
    double curl_body_rate(const std::string& name) const {
        const fs::path report = work_ / "curl.txt";
        time_command(curl(name, "-w '%{time_starttransfer} %{time_total} %{size_download}'") +
                     " > '" + report.string() + "'");
        std::ifstream in(report);
        double first_byte = 0, total = 0, bytes = 0;
        in >> first_byte >> total >> bytes;
        return bytes / (total - first_byte);
    }

    // curl's own average rate, for each of the archives fetched side by side.
    std::vector<double> curl_rates(const std::vector<std::string>& names,
                                           std::uint64_t limit_bps) const {
        std::string command;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string report = (work_ / ("curl-" + std::to_string(i) + ".txt")).string();
            command += curl(names[i],
                            "--limit-rate " + std::to_string(limit_bps) +
                                " -w '%{speed_download}'",
                            "curl-" + std::to_string(i) + ".zip") +
                       " > '" + report + "' & ";
        }
        time_command(command + "wait");
        std::vector<double> rates;
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::ifstream report(work_ / ("curl-" + std::to_string(i) + ".txt"));
            double rate = 0;
            report >> rate;
            rates.push_back(rate);
        }
        return rates;
    }

    const std::string& digest(const std::string& name) {
        auto& known = digests_[name];
        if (known.empty()) known = *zumi::sha256_file_hex(work_ / name);
        return known;
    }

  private:
    fs::path work_;
    std::uint16_t port_;
    zumi::Runtime runtime_;
    zumi::http::HttpClient client_;
    std::map<std::string, std::string> digests_;
};

std::string limited_name(std::uint64_t bps, int part = 0) {
    return "limited-" + std::to_string(bps) + "-" + std::to_string(part) + ".zip";
}

double mb(double bytes_per_second) {
    return bytes_per_second / 1e6;
}

struct Goals {
    bool unlimited = true;
    bool limits = true;
    bool shared = true;
    bool install = true;
    bool memory = true;
};

const char* verdict(bool held) {
    return held ? "holds" : "MISSED";
}

// One limit row: our rate, the reference's and their ratio; true when ours is within tolerance.
bool limit_row(Bench& bench, int rounds, std::uint64_t bps, const std::vector<std::string>& names,
               const char* label) {
    std::vector<double> ours, theirs;
    for (int round = 0; round < rounds; ++round) {
        std::optional<double> our_rate;
        for (int attempt = 0; attempt < kOverlapAttempts && !our_rate; ++attempt)
            our_rate = flowing_rate(bench.ours(names, bps));
        if (!our_rate) {
            std::fprintf(stderr, "%s: the downloads never flowed together for a second\n", label);
            std::exit(1);
        }
        ours.push_back(*our_rate);
        double their_sum = 0;
        for (const double rate : bench.curl_rates(names, bps / names.size()))
            their_sum += rate;
        theirs.push_back(their_sum);
    }
    const double target = static_cast<double>(bps);
    const double our_rate = median(ours), their_rate = median(theirs);
    const double error = our_rate / target - 1;
    std::printf("%-24s ours %8.2f MB/s (%+5.1f %%)   curl %8.2f MB/s (%+5.1f %%)   ratio %.3f\n",
                label, mb(our_rate), error * 100, mb(their_rate), (their_rate / target - 1) * 100,
                our_rate / their_rate);
    std::fflush(stdout);
    return std::abs(error) <= kLimitTolerance;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t mib = 512;
    int rounds = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--size-mib") == 0 && i + 1 < argc) {
            mib = std::strtoull(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: download_bench [--size-mib N] [--rounds N]\n");
            return 2;
        }
    }
    const char* tmp = std::getenv("TMPDIR");
    const fs::path work = fs::path(tmp && *tmp ? tmp : "/tmp") / "zumi-download-bench";
    fs::remove_all(work);
    fs::create_directories(work);

    std::vector<Served> archives{{"game.zip", mib << 20}};
    const auto limited_bytes = [](std::uint64_t bps) {
        return static_cast<std::uint64_t>(static_cast<double>(bps) * kLimitSeconds);
    };
    for (const std::uint64_t bps : kLimitsBps) archives.push_back({limited_name(bps), limited_bytes(bps)});
    for (int part = 0; part < 2; ++part)
        archives.push_back({limited_name(kSharedLimitBps, part + 1), limited_bytes(kSharedLimitBps)});

    std::printf("preparing archives (%llu MiB) in %s, %d rounds per row ...\n",
                static_cast<unsigned long long>(mib), work.c_str(), rounds);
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
    Goals goals;
    const fs::path archive = work / "game.zip";
    const std::string digest = bench.digest("game.zip");
    const fs::path out = work / "unzipped";
    const std::string pipeline =
        bench.curl("game.zip") + " && echo '" + digest + "  " + (work / "curl.zip").string() +
        "' | sha256sum -c --quiet && unzip -q -o '" + (work / "curl.zip").string() + "' -d '" +
        out.string() + "'";

    // Unlimited download and whole install; memory measured over our first install.
    std::vector<double> our_download, curl_download, our_install, pipeline_install;
    long peak_growth = 0;
    for (int round = 0; round < rounds; ++round) {
        const long rss_before = status_kib("VmRSS:");
        reset_peak_memory();
        const auto runs = bench.ours({"game.zip"}, 0);
        peak_growth = std::max(peak_growth, status_kib("VmHWM:") - rss_before);
        our_download.push_back(*flowing_rate(runs));
        our_install.push_back(runs.front().whole_seconds());
        curl_download.push_back(bench.curl_body_rate("game.zip"));
        fs::remove_all(out);
        pipeline_install.push_back(bench.time_command(pipeline));
        fs::remove_all(out);
    }
    const double our_rate = median(our_download), curl_rate = median(curl_download);
    goals.unlimited = our_rate / curl_rate >= kUnlimitedGoal;
    std::printf("\n%-24s ours %8.2f MB/s            curl %8.2f MB/s            ratio %.2fx\n",
                "unlimited download", mb(our_rate), mb(curl_rate), our_rate / curl_rate);
    std::fflush(stdout);

    for (const std::uint64_t bps : kLimitsBps) {
        const std::string label = "limit " + std::to_string(bps / 1'000'000) + " MB/s";
        goals.limits &= limit_row(bench, rounds, bps, {limited_name(bps)}, label.c_str());
    }
    goals.shared = limit_row(bench, rounds, kSharedLimitBps,
                             {limited_name(kSharedLimitBps, 1), limited_name(kSharedLimitBps, 2)},
                             "two jobs share 50 MB/s");

    const double install_s = median(our_install), pipeline_s = median(pipeline_install);
    goals.install = install_s / pipeline_s <= kInstallGoal;
    goals.memory = peak_growth <= kMemoryGoalKib;
    std::printf("%-24s ours %8.3f s                 pipeline %8.3f s               ratio %.2fx\n",
                "whole install", install_s, pipeline_s, install_s / pipeline_s);
    std::printf("%-24s ours %8ld KiB\n", "peak memory growth", peak_growth);

    std::printf(
        "\ngoals: unlimited >= %.1fx curl %s; every limit within %.0f %% %s; two jobs share the "
        "limit within %.0f %% %s; whole install <= %.1fx the pipeline %s; memory growth <= %ld "
        "KiB %s\n",
        kUnlimitedGoal, verdict(goals.unlimited), kLimitTolerance * 100, verdict(goals.limits),
        kLimitTolerance * 100, verdict(goals.shared), kInstallGoal, verdict(goals.install),
        kMemoryGoalKib, verdict(goals.memory));

    ::close(stop_pipe[1]);
    ::waitpid(child, nullptr, 0);
    fs::remove_all(work);
    return goals.unlimited && goals.limits && goals.shared && goals.install && goals.memory ? 0 : 1;
}
