// What the client costs on this machine, each figure beside its goal and beside the floor: a
// blank WebKitGTK window (bench/blank_webview, drawn by the client's rule) measured in the same
// run.
// - start-up: from the process's start to the first painted frame of the home view, seen on the
//   screen (the display's root window read every few milliseconds), medians of a few runs;
// - idle processor time, averaged over a window of seconds, per view, minimised and hidden to
//   the tray; the client, its web processes and its network process are summed. The home view's
//   is set beside a second floor, the home carousel's motion alone (bench/home_motion.html) in the
//   same blank window, both over whole slide periods;
// - memory: total PSS with its split per process kind, idle on the home view, after visiting
//   every view once and coming back, and during a download;
// - frame intervals of a slide change on the home view and of a scroll;
// - growth: a catalogue of 3,000 games served by the fake store: whether the catalogue view
//   shows them, the memory once the catalogue is scrolled to its end beside the same figure with
//   the demonstration games, a query typed at once into the title bar's search box there to the
//   second frame, and the same query typed a key at a time, each key to the next frame;
// - page size: the embedded assets compressed and decoded, and the main script's size;
// - a running download: each view's processor time at rest, signed in, then with one download
//   running slowly (its job sends progress events at its own pace), beside the floor: the
//   download bar's progress bar alone (bench/download_bar_motion.html) in the blank window.
//   `--beside CLIENT` measures another build's client the same way, alternately with this one.
// The client runs against the local fake store, each start in a fresh home, and is driven
// through WebKitWebDriver; openbox manages the windows and the end-to-end tests' stand-in
// desktop hosts the tray. The last line, `goals:`, says which goal holds.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session --
//       build/bench/client_bench [--quick] [--runs N] [--idle SECONDS] [--no-growth]
//       [--download-only] [--download-runs N] [--beside CLIENT]   (one line)
// --quick: one start-up run and 5-second idle windows, for quick iterations; --no-growth leaves
// out the 3,000-game catalogue; --download-only measures the running download alone, N times
// (--download-runs, 1 by default) for each client.

#include "costs/driven_client.hpp"  // first: cpp-httplib before Xlib

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "costs/desktop.hpp"
#include "costs/large_seed.hpp"
#include "costs/page_scripts.hpp"
#include "costs/processes.hpp"
#include "costs/screen.hpp"
#include "client/ui/page_assets.hpp"
#include "testkit/store/fake_store.hpp"

namespace {

namespace fs = std::filesystem;
namespace bench = zumi::bench;
namespace scripts = zumi::bench::scripts;
using bench::Split;
using namespace std::chrono_literals;

constexpr double kStartGoalRatio = 1.3;
constexpr double kHomeCpuGoalRatio = 1.25;  // beside the carousel's motion alone
constexpr double kViewCpuGoal = 2;       // % of one core
constexpr double kRestingCpuGoal = 1;    // % of one core, minimised or hidden to the tray
constexpr double kIdleMemoryGoalRatio = 1.3;
constexpr double kBusyMemoryGoalRatio = 1.4;
constexpr double kGrowthMemoryGoalRatio = 1.2;
constexpr double kKeystrokeGoalMs = 100;
constexpr int kLargeCatalogue = 3000;
// After a start or a change of view, before measuring. A change of view scrolls the main area
// back to its top, and the engine shows its overlay scroll bar on every scroll, waits 2 s, then
// fades it out over 3 s at 60 frames a second: the view is at rest 5 s after the change.
constexpr auto kSettle = 5s;
constexpr auto kSlidePeriod = 8s;      // the home carousel's: one slide change each
constexpr auto kDownloadSettle = 3s;
constexpr const char* kArchiveRate = "250";  // bytes per second: a demo archive (16 kB in the default build) takes about a minute
// A download that outlasts the visit of every view twice, its job sending its events at its own pace.
constexpr const char* kSlowArchiveRate = "12";
constexpr double kDownloadCpuGoal = 10;        // points of one core above the view at rest,
constexpr double kDownloadFloorGoalRatio = 1.25;  // or this times the download bar alone, if higher
constexpr const char* kSearchText = "lemur";
constexpr int kSearchesAtEnd = 3;
constexpr int kScrollLimitSeconds = 60;
constexpr int kScrollStep = 40;  // px a frame: a wheel's notch
// 3,000 cards are some 240,000 px high: a wheel's notch a frame would not reach the end in the
// time limit; half a screen a frame still draws every row on the way.
constexpr int kLargeScrollStep = 400;

struct Options {
    int runs = 3;
    int idle_seconds = 30;
    bool growth = true;
    bool download_only = false;
    int download_runs = 1;
    std::string beside;  // another build's client, measured alternately in the download figure
};

Options parse_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--quick") {
            options.runs = 1;
            options.idle_seconds = 5;
        } else if (flag == "--runs" && i + 1 < argc) {
            options.runs = std::max(1, std::atoi(argv[++i]));
        } else if (flag == "--idle" && i + 1 < argc) {
            options.idle_seconds = std::max(1, std::atoi(argv[++i]));
        } else if (flag == "--no-growth") {
            options.growth = false;
        } else if (flag == "--download-only") {
            options.download_only = true;
        } else if (flag == "--download-runs" && i + 1 < argc) {
            options.download_runs = std::max(1, std::atoi(argv[++i]));
        } else if (flag == "--beside" && i + 1 < argc) {
            options.beside = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: client_bench [--quick] [--runs N] [--idle SECONDS] [--no-growth] [--download-only]\n"
                         "                    [--download-runs N] [--beside CLIENT]\n");
            std::exit(2);
        }
    }
    return options;
}

fs::path build_dir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

std::string load_average() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

// The local fake store on a free port, serving `seed`; stopped when this object ends.
class FakeStore {
  public:
    explicit FakeStore(const fs::path& seed, const char* archive_rate = kArchiveRate) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) fail("pipe");
        pid_ = bench::start({(build_dir() / "pc/testkit/store/fake-store").string(), "--port", "0", "--archive-rate",
                             archive_rate, "--seed", seed.string()},
                            {.out_fd = fds[1]})
                   .pid;
        close(fds[1]);
        const std::string port = bench::read_line(fds[0]);
        close(fds[0]);
        if (port.empty()) fail("the fake store did not start");
        url_ = "http://127.0.0.1:" + port;
    }
    ~FakeStore() { bench::stop(pid_); }
    const std::string& url() const { return url_; }

  private:
    pid_t pid_;
    std::string url_;
};

// A fresh home folder, removed when this object ends.
class Home {
  public:
    Home() {
        char pattern[] = "/tmp/zumi-client-bench-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~Home() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    // The variables of a program started in this home against `store` (none when empty).
    std::vector<std::string> env(const std::string& store = "") const {
        std::vector<std::string> out{"HOME=" + path_.string(), "XDG_CONFIG_HOME=" + (path_ / ".config").string(),
                                     "XDG_DATA_HOME=" + (path_ / ".local/share").string(),
                                     "XDG_CACHE_HOME=" + (path_ / ".cache").string(), "NO_AT_BRIDGE=1"};
        if (!store.empty()) out.push_back("QUORVENADLIX_API_URL=" + store);
        return out;
    }

  private:
    fs::path path_;
};

// A driven client in a fresh home, stopped before its home is removed.
struct Session {
    Session(const std::string& client, const std::string& store) : driven(client, home.env(store)) {}
    nlohmann::json run(const char* script, const nlohmann::json& args = nlohmann::json::array()) {
        const auto value = driven.run((std::string(scripts::kHelpers) + script).c_str(), args);
        if (value.is_object() && value.contains("error")) fail("the page could not: " + value["error"].dump());
        return value;
    }
    pid_t client() const { return driven.client(); }

    Home home;
    bench::DrivenClient driven;
};

Split idle_cpu(pid_t root, std::chrono::seconds window) {
    const bench::CpuMeter meter(root);
    std::this_thread::sleep_for(window);
    return meter.percent();
}

std::chrono::seconds idle_window(const Options& options) { return std::chrono::seconds(options.idle_seconds); }

// The idle window rounded up to whole slide periods: as many slide changes in it whenever it
// starts, for the home view and for its floor alike.
std::chrono::seconds home_window(const Options& options) {
    const auto periods = (idle_window(options) + kSlidePeriod - 1s) / kSlidePeriod;
    return periods * kSlidePeriod;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// "n frames, median a ms, 95th percentile b ms, longest c ms" of frame intervals.
std::string frames_text(std::vector<double> intervals) {
    if (intervals.empty()) return "no frame seen";
    std::sort(intervals.begin(), intervals.end());
    char text[128];
    std::snprintf(text, sizeof text, "%zu frames, median %.1f ms, 95th percentile %.1f ms, longest %.1f ms",
                  intervals.size(), intervals[intervals.size() / 2], intervals[intervals.size() * 95 / 100],
                  intervals.back());
    return text;
}

// Every goal's verdict, in the order printed.
std::vector<std::pair<std::string, bool>> verdicts;

// Prints one figure, and its goal when it has one.
void figure(const std::string& what, const std::string& value, const std::string& goal = "",
            std::optional<bool> met = std::nullopt, const std::string& key = "") {
    std::printf("  %-40s %s", what.c_str(), value.c_str());
    if (met) {
        std::printf("   goal %s: %s", goal.c_str(), *met ? "met" : "MISSED");
        verdicts.emplace_back(key.empty() ? what : key, *met);
    }
    std::printf("\n");
}

std::string number(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void cpu_figure(const std::string& what, const Split& cpu, double goal, const std::string& key) {
    figure(what, cpu.text("%.1f") + " %", "<= " + number("%g", goal) + " %", cpu.total() <= goal, key);
}

void memory_figure(const std::string& what, const Split& pss, const Split& floor, double goal_ratio,
                   const std::string& key) {
    const double ratio = pss.total() / floor.total();
    figure(what, pss.text("%.0f") + " MiB, " + number("%.2fx", ratio) + " the floor",
           "<= " + number("%gx", goal_ratio), ratio <= goal_ratio, key);
}

// The floor: first frames of a blank window, and its idle cost from the first run.
struct Floor {
    std::vector<double> starts;
    Split cpu;
    Split pss;
};

std::string floor_program() { return (build_dir() / "bench/blank_webview").string(); }

// First frames of the floor and of the client, alternately; the floor's first run also gives
// its idle processor time and memory.
std::vector<double> start_up(const bench::ScreenReader& screen, const std::string& client, const std::string& store,
                             const Options& options, Floor& floor) {
    std::vector<double> client_starts;
    for (int run = 0; run < options.runs; ++run) {
        {
            const Home home;
            const auto started = bench::start({floor_program()}, {.env = home.env()});
            if (const auto seconds = first_frame(screen, started, bench::blank_page_painted)) {
                floor.starts.push_back(*seconds);
                if (run == 0) {
                    std::this_thread::sleep_for(kSettle);
                    floor.cpu = idle_cpu(started.pid, idle_window(options));
                    floor.pss = bench::tree_pss_mib(started.pid);
                }
            }
            bench::stop(started.pid);
        }
        const Home home;
        const auto started = bench::start({client}, {.env = home.env(store)});
        if (const auto seconds = first_frame(screen, started, bench::home_view_painted))
            client_starts.push_back(*seconds);
        bench::stop(started.pid);
    }
    if (client_starts.empty() || floor.starts.empty()) fail("no first frame seen");
    return client_starts;
}

// The home view's floor: the carousel's motion alone in the blank window, idle over the home
// view's window.
Split motion_floor(const bench::ScreenReader& screen, const Options& options) {
    const Home home;
    const auto started = bench::start({floor_program(), ZUMI_HOME_MOTION_PAGE}, {.env = home.env()});
    if (!first_frame(screen, started, bench::home_view_painted)) fail("the carousel's motion was never drawn");
    std::this_thread::sleep_for(kSettle);
    const Split cpu = idle_cpu(started.pid, home_window(options));
    bench::stop(started.pid);
    return cpu;
}

struct View {
    const char* name;   // as printed
    const char* label;  // the title bar's button that opens it; none for the game page
};
constexpr View kOtherViews[] = {{"catalogue", "Catalogue"},   {"library", "Bibliothèque"},
                                {"wishlist", "Liste de souhaits"}, {"downloads", "Téléchargements"},
                                {"settings", "Paramètres"},   {"game page", nullptr}};
constexpr const char* kGameTitle = "Lemur Quest";

void wait_for_visibility(Session& session, const char* state) {
    for (int i = 0; i < 600; ++i) {
        if (session.run(scripts::kVisibility) == state) return;
        std::this_thread::sleep_for(50ms);
    }
    fail(std::string("the page never became ") + state);
}

// The demonstration store, driven through every view: idle figures, frames and memory.
struct Tour {
    Split home_cpu;
    Split home_pss;
    std::vector<std::pair<std::string, Split>> view_cpu;
    Split catalogue_end_pss;
    Split back_home_pss;
    Split minimised_cpu;
    Split hidden_cpu;
    std::vector<double> slide_frames;
    std::vector<double> home_scroll_frames;
};

Tour tour(const std::string& client, const std::string& store, bench::Desktop& desktop, const Options& options) {
    Tour out;
    Session session(client, store);
    session.run(scripts::kHomeShown);
    std::this_thread::sleep_for(kSettle);
    out.home_cpu = idle_cpu(session.client(), home_window(options));
    out.home_pss = bench::tree_pss_mib(session.client());
    const auto scrolled = session.run(scripts::kScrollToEnd, {kScrollLimitSeconds, kScrollStep});
    for (const auto& value : scrolled["intervals"]) out.home_scroll_frames.push_back(value);
    for (const auto& value : session.run(scripts::kSlideChangeFrames, {12})) out.slide_frames.push_back(value);

    for (const View& view : kOtherViews) {
        if (view.label) {
            session.run(scripts::kOpenView, {view.label});
        } else {
            session.run(scripts::kOpenView, {"Catalogue"});
            session.run(scripts::kOpenGame, {kGameTitle});
        }
        std::this_thread::sleep_for(kSettle);
        out.view_cpu.emplace_back(view.name, idle_cpu(session.client(), idle_window(options)));
        if (std::strcmp(view.name, "catalogue") == 0) {
            session.run(scripts::kScrollToEnd, {kScrollLimitSeconds, kScrollStep});
            out.catalogue_end_pss = bench::tree_pss_mib(session.client());
        }
    }
    session.run(scripts::kOpenView, {"Accueil"});
    std::this_thread::sleep_for(kSettle);
    out.back_home_pss = bench::tree_pss_mib(session.client());

    session.run(scripts::kPressLater, {"Réduire"});
    wait_for_visibility(session, "hidden");
    std::this_thread::sleep_for(kSettle);
    out.minimised_cpu = idle_cpu(session.client(), idle_window(options));
    desktop.choose_tray_entry("Ouvrir Zumi Store");
    wait_for_visibility(session, "visible");

    session.run(scripts::kPressLater, {"Fermer"});
    wait_for_visibility(session, "hidden");
    std::this_thread::sleep_for(kSettle);
    out.hidden_cpu = idle_cpu(session.client(), idle_window(options));
    return out;
}

// Nothing when the page could not start the download (its error goes to standard error).
std::optional<Split> download_pss(const std::string& client, const std::string& store) {
    Session session(client, store);
    session.run(scripts::kHomeShown);
    session.run(scripts::kSignIn);
    const auto started = session.driven.run((std::string(scripts::kHelpers) + scripts::kInstallFromHome).c_str());
    if (started != true) {
        std::fprintf(stderr, "no download: %s\n", started.dump().c_str());
        return std::nullopt;
    }
    std::this_thread::sleep_for(kDownloadSettle);
    return bench::tree_pss_mib(session.client());
}

struct Growth {
    int shown = -1;  // games the catalogue view announces
    std::vector<double> keystrokes;
    std::vector<double> at_end;  // the query typed at once, the catalogue scrolled to its end
    std::vector<double> scroll_frames;
    bool scrolled_to_end = false;
    Split end_pss;
};

Growth growth(const std::string& client, const std::string& store) {
    Growth out;
    Session session(client, store);
    session.run(scripts::kHomeShown);
    session.run(scripts::kOpenView, {"Catalogue"});
    // The page lists the store's answer once it has it; a count that stays short is reported.
    for (int i = 0; i < 100 && out.shown != kLargeCatalogue; ++i) {
        out.shown = session.run(scripts::kCatalogueCount).get<int>();
        if (out.shown != kLargeCatalogue) std::this_thread::sleep_for(200ms);
    }
    std::this_thread::sleep_for(kSettle);
    const auto scrolled = session.run(scripts::kScrollToEnd, {kScrollLimitSeconds, kLargeScrollStep});
    for (const auto& value : scrolled["intervals"]) out.scroll_frames.push_back(value);
    out.scrolled_to_end = scrolled["end"].get<bool>();
    out.end_pss = bench::tree_pss_mib(session.client());
    for (const auto& value : session.run(scripts::kSearchAtEnd, {kSearchText, kSearchesAtEnd})) out.at_end.push_back(value);
    for (const auto& value : session.run(scripts::kSearchKeystrokes, {kSearchText})) out.keystrokes.push_back(value);
    return out;
}

// The longest of `delays` (ms) beside its goal, each one after `label`.
void keystroke_figure(const std::string& what, const std::vector<double>& delays, const std::string& label,
                      const std::string& key) {
    const double longest = delays.empty() ? 1e9 : *std::max_element(delays.begin(), delays.end());
    std::string each;
    for (const double delay : delays) each += (each.empty() ? "" : " / ") + number("%.0f", delay);
    figure(what, number("%.0f ms", longest) + " (" + label + each + ")", "<= " + number("%g ms", kKeystrokeGoalMs),
           longest <= kKeystrokeGoalMs, key);
}

void page_size() {
    std::size_t compressed = 0;
    std::size_t decoded = 0;
    std::string index;
    const auto assets = zumi::client_page_assets();
    for (const auto& entry : assets.entries()) {
        compressed += entry.stream.size();
        decoded += entry.size;
        if (entry.path == "/index.html") index = zumi::decode_asset(entry).value_or("");
    }
    std::smatch script;
    std::regex_search(index, script, std::regex(R"re(<script[^>]*src="([^"]+\.js)")re"));
    const auto* main_script = script.empty() ? nullptr : assets.find(script[1].str());
    std::printf("page size (%zu embedded files)\n", assets.entries().size());
    figure("embedded assets, Brotli / decoded", number("%.0f", compressed / 1024.0) + " / " +
                                                    number("%.0f KiB", decoded / 1024.0));
    if (main_script)
        figure("main script, Brotli / decoded", number("%.0f", main_script->stream.size() / 1024.0) + " / " +
                                                    number("%.0f KiB", main_script->size / 1024.0));
}

// A running download: the views measured at rest and with it, in this order.
constexpr View kDownloadViews[] = {{"home", "Accueil"},       {"catalogue", "Catalogue"},
                                   {"library", "Bibliothèque"}, {"settings", "Paramètres"},
                                   {"downloads", "Téléchargements"}};

// One view's processor time (% of one core, all processes) at rest and with the download running.
struct DownloadCost {
    double rest = 0;
    double downloading = 0;
};

// One client signed in against `store` (its archives served slowly): each view at rest, then the
// download of a game begun from the home view, then each view again. The home view over whole
// slide periods both times.
std::vector<DownloadCost> download_cost(const std::string& client, const std::string& store, const Options& options) {
    Session session(client, store);
    session.run(scripts::kHomeShown);
    session.run(scripts::kSignIn);
    const auto measure = [&](const View& view) {
        session.run(scripts::kOpenView, {view.label});
        std::this_thread::sleep_for(kSettle);
        const bool home = std::strcmp(view.name, "home") == 0;
        return idle_cpu(session.client(), home ? home_window(options) : idle_window(options)).total();
    };
    std::vector<DownloadCost> out;
    for (const View& view : kDownloadViews) out.push_back({.rest = measure(view)});
    session.run(scripts::kOpenView, {"Accueil"});
    session.run(scripts::kInstallFromHome);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i].downloading = measure(kDownloadViews[i]);
        if (session.run(scripts::kDownloadRunning) != true) fail("the download stopped while measured");
    }
    return out;
}

// The floor of a running download: the download bar's progress bar alone in the blank window.
double download_floor(const Options& options) {
    const Home home;
    const auto started = bench::start({floor_program(), ZUMI_DOWNLOAD_BAR_PAGE}, {.env = home.env()});
    std::this_thread::sleep_for(kSettle);
    const double cpu = idle_cpu(started.pid, idle_window(options)).total();
    bench::stop(started.pid);
    return cpu;
}

// Every run's figures of one client, and their means.
struct DownloadRuns {
    std::vector<std::vector<DownloadCost>> runs;
    DownloadCost mean(std::size_t view) const {
        DownloadCost sum;
        for (const auto& run : runs) {
            sum.rest += run[view].rest;
            sum.downloading += run[view].downloading;
        }
        return {sum.rest / runs.size(), sum.downloading / runs.size()};
    }
};

struct DownloadFigures {
    std::vector<double> floors;
    DownloadRuns client;
    DownloadRuns beside;
};

// The runs of this client, of the other one when given, and of the floor, alternately.
DownloadFigures download_figures(const std::string& client, const Options& options) {
    const FakeStore slow_store(zumi::testkit::store::demo_seed_path(), kSlowArchiveRate);
    DownloadFigures out;
    for (int run = 0; run < options.download_runs; ++run) {
        out.client.runs.push_back(download_cost(client, slow_store.url(), options));
        if (!options.beside.empty()) out.beside.runs.push_back(download_cost(options.beside, slow_store.url(), options));
        out.floors.push_back(download_floor(options));
    }
    return out;
}

// "rest a %, downloading b %, +c" of each run's figures, the mean first when several.
std::string download_text(const DownloadRuns& runs, std::size_t view) {
    const auto text = [](const DownloadCost& cost) {
        return number("rest %.1f %%", cost.rest) + number(", downloading %.1f %%", cost.downloading) +
               number(": %+.1f", cost.downloading - cost.rest);
    };
    std::string out = text(runs.mean(view));
    if (runs.runs.size() > 1) {
        std::string each;
        for (const auto& run : runs.runs) each += (each.empty() ? "" : " / ") + number("%+.1f", run[view].downloading - run[view].rest);
        out += " (" + each + ")";
    }
    return out;
}

void print_download_figures(const DownloadFigures& figures, const Options& options) {
    double floor = 0;
    for (const double value : figures.floors) floor += value;
    floor /= static_cast<double>(figures.floors.size());
    const double allowed = std::max(kDownloadCpuGoal, kDownloadFloorGoalRatio * floor);
    std::printf("a running download, %% of one core over %d s (the home view over %lld s), %d run(s): each view at "
                "rest and with one download, and what the download adds\n",
                options.idle_seconds, static_cast<long long>(home_window(options).count()), options.download_runs);
    std::string each_floor;
    for (const double value : figures.floors) each_floor += (each_floor.empty() ? "" : " / ") + number("%.1f", value);
    figure("floor: the download bar alone", number("%.1f %%", floor) + " (" + each_floor + ")");
    for (std::size_t i = 0; i < std::size(kDownloadViews); ++i) {
        const DownloadCost mean = figures.client.mean(i);
        const std::string name = kDownloadViews[i].name;
        figure(name + " view", download_text(figures.client, i), "<= " + number("%+.1f", allowed),
               mean.downloading - mean.rest <= allowed, "download " + name);
    }
    if (figures.beside.runs.empty()) return;
    std::printf("the same, %s, alternately\n", options.beside.c_str());
    for (std::size_t i = 0; i < std::size(kDownloadViews); ++i)
        figure(std::string(kDownloadViews[i].name) + " view", download_text(figures.beside, i));
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const Options options = parse_options(argc, argv);
    std::printf("load average at the start: %s\n", load_average().c_str());
    const bench::ScreenReader screen;
    bench::Desktop desktop;
    const FakeStore demo_store(zumi::testkit::store::demo_seed_path());
    const Home seed_home;
    const auto large_seed = seed_home.path() / "large-seed.json";
    bench::write_large_seed(zumi::testkit::store::demo_seed_path(), kLargeCatalogue, large_seed);
    const auto client = (build_dir() / "pc/client/quorvenadlix_pc").string();
    if (options.download_only) {
        print_download_figures(download_figures(client, options), options);
        return 0;
    }

    Floor floor;
    const auto client_starts = start_up(screen, client, demo_store.url(), options, floor);
    const Split motion = motion_floor(screen, options);
    const Tour seen = tour(client, demo_store.url(), desktop, options);
    const auto downloading = download_pss(client, demo_store.url());
    Growth grown;
    if (options.growth) {
        const FakeStore large_store(large_seed);
        grown = growth(client, large_store.url());
    }
    const DownloadFigures download = download_figures(client, options);

    std::printf("start-up to the first frame, median of %d runs\n", options.runs);
    const double start_ratio = median(client_starts) / median(floor.starts);
    figure("client, home view", number("%.2f s", median(client_starts)) + number(", floor %.2f s", median(floor.starts)) +
                                    number(", %.2fx", start_ratio),
           "<= " + number("%gx", kStartGoalRatio), start_ratio <= kStartGoalRatio, "start-up");

    std::printf("idle processor time, %% of one core over %d s, the home view and its floor over %lld s "
                "(total: program / web / network)\n",
                options.idle_seconds, static_cast<long long>(home_window(options).count()));
    figure("floor: blank WebKitGTK window", floor.cpu.text("%.1f") + " %");
    figure("floor: the carousel's motion alone", motion.text("%.1f") + " %");
    const double home_ratio = seen.home_cpu.total() / motion.total();
    figure("home view", seen.home_cpu.text("%.1f") + " %, " + number("%.2fx", home_ratio) + " the motion alone",
           "<= " + number("%gx", kHomeCpuGoalRatio), home_ratio <= kHomeCpuGoalRatio, "cpu home");
    for (const auto& [name, cpu] : seen.view_cpu) cpu_figure(name + " view", cpu, kViewCpuGoal, "cpu " + name);
    cpu_figure("minimised", seen.minimised_cpu, kRestingCpuGoal, "cpu minimised");
    cpu_figure("hidden to the tray", seen.hidden_cpu, kRestingCpuGoal, "cpu hidden");

    std::printf("memory, total PSS (program / web / network)\n");
    figure("floor: blank WebKitGTK window", floor.pss.text("%.0f") + " MiB");
    memory_figure("idle on the home view", seen.home_pss, floor.pss, kIdleMemoryGoalRatio, "memory home");
    memory_figure("every view visited, back home", seen.back_home_pss, floor.pss, kBusyMemoryGoalRatio, "memory views");
    if (downloading)
        memory_figure("during a download", *downloading, floor.pss, kBusyMemoryGoalRatio, "memory download");
    else
        figure("during a download", "not measured: the download did not start", "<= " + number("%gx", kBusyMemoryGoalRatio),
               false, "memory download");

    std::printf("frame intervals\n");
    figure("slide change on the home view", frames_text(seen.slide_frames));
    figure("scroll of the home view", frames_text(seen.home_scroll_frames));
    if (options.growth) {
        figure("scroll of 3,000 games, " + std::to_string(kLargeScrollStep) + " px a frame", frames_text(grown.scroll_frames));

        std::printf("growth: %d games from the fake store\n", kLargeCatalogue);
        figure("games the catalogue view shows", std::to_string(grown.shown), "= " + std::to_string(kLargeCatalogue),
               grown.shown == kLargeCatalogue, "growth shown");
        keystroke_figure("search keystroke to next frame, longest", grown.keystrokes, std::string(kSearchText) + ": ",
                         "growth keystroke");
        keystroke_figure("query at once at the end, to 2nd frame", grown.at_end, "", "growth keystroke at end");
        const double growth_ratio = grown.end_pss.total() / seen.catalogue_end_pss.total();
        figure("catalogue scrolled to its end",
               grown.end_pss.text("%.0f") + " MiB" + (grown.scrolled_to_end ? "" : " (end not reached)") +
                   number(", %.2fx", growth_ratio) + " the demo catalogue's " + number("%.0f MiB", seen.catalogue_end_pss.total()),
               "<= " + number("%gx", kGrowthMemoryGoalRatio), growth_ratio <= kGrowthMemoryGoalRatio, "growth memory");
    }

    print_download_figures(download, options);
    page_size();
    std::printf("load average at the end: %s\n", load_average().c_str());
    std::string line = "goals:";
    for (const auto& [key, met] : verdicts) line += " " + key + (met ? " met;" : " MISSED;");
    line.pop_back();
    std::printf("%s\n", line.c_str());
    return 0;
}
