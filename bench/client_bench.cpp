// What the client costs on this machine, each figure beside its goal:
// - start-up: from the process's start to the first painted frame of the home view, beside a
//   blank WebKitGTK window's first frame (bench/blank_webview, the floor), medians of a few runs;
// - memory: the total PSS of the client and its web processes, idle on the home view and during
//   a download (the demo account signs in and installs a game it owns, through WebKitWebDriver,
//   against a slow archive host);
// - page size: the embedded assets compressed and decoded, and the main script's size.
// A frame counts as painted when the screen shows it: the display's root window is read every
// few milliseconds. The client runs against the local fake store, each start in a fresh home.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- build/bench/client_bench [runs (default 5)]

// cpp-httplib before Xlib, whose macros (Success, None) would rename its names.
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/ui/page_assets.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr double kStartGoalSeconds = 0.8;
constexpr double kMemoryGoalMiB = 250;
constexpr auto kFrameTimeout = 30s;
constexpr auto kIdleSettle = 5s;
constexpr auto kDownloadSettle = 3s;
constexpr const char* kArchiveRate = "20000";  // bytes per second: a download of a few seconds
constexpr int kRowStep = 60;                // rows of the screen between two rows read
constexpr int kSampleStep = 2;              // pixels between two samples of a row
constexpr std::size_t kPaintedColours = 64;  // the home view: pictures, texts, gradients
constexpr double kWhiteShare = 0.2;          // the blank page: a white window

fs::path build_dir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

// A started program: its id and the moment just before it was started.
struct Started {
    pid_t pid;
    Clock::time_point at;
};

// Starts `argv` with `env` added to this program's environment; its stdout goes to `out_fd`
// when given, else to /dev/null.
Started start(const std::vector<std::string>& argv, const std::vector<std::string>& env, int out_fd = -1) {
    const auto at = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        for (const auto& pair : env) putenv(const_cast<char*>(pair.c_str()));
        const int out = out_fd >= 0 ? out_fd : open("/dev/null", O_WRONLY);
        dup2(out, STDOUT_FILENO);
        const int null_err = open("/dev/null", O_WRONLY);
        dup2(null_err, STDERR_FILENO);
        std::vector<char*> args;
        for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    if (pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    return {pid, at};
}

void stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(50ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// The local fake store on a free port; stopped when this object ends.
class FakeStore {
  public:
    FakeStore() {
        int fds[2];
        if (pipe(fds) != 0) std::exit(1);
        pid_ = start({(build_dir() / "pc/testkit/store/fake-store").string(), "--port", "0", "--archive-rate", kArchiveRate},
                     {}, fds[1])
                   .pid;
        close(fds[1]);
        std::string port;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') port.push_back(c);
        close(fds[0]);
        if (port.empty()) {
            std::fprintf(stderr, "the fake store did not start\n");
            std::exit(1);
        }
        url_ = "http://127.0.0.1:" + port;
    }
    ~FakeStore() { stop(pid_); }
    const std::string& url() const { return url_; }

  private:
    pid_t pid_;
    std::string url_;
};

// Reads the screen of the display this program runs on.
class ScreenReader {
  public:
    ScreenReader() : display_(XOpenDisplay(nullptr)) {
        if (!display_) {
            std::fprintf(stderr, "no display: run under xvfb-run (see the head of client_bench.cpp)\n");
            std::exit(1);
        }
        root_ = DefaultRootWindow(display_);
        XWindowAttributes attributes;
        XGetWindowAttributes(display_, root_, &attributes);
        width_ = attributes.width;
        height_ = attributes.height;
    }
    ~ScreenReader() { XCloseDisplay(display_); }

    // Pixels of a few rows across the screen, as 0xRRGGBB: reading whole screens this often
    // would keep the display server from drawing the programs being measured.
    std::vector<unsigned long> samples() const {
        std::vector<unsigned long> out;
        for (int y = kRowStep / 2; y < height_; y += kRowStep) {
            XImage* row = XGetImage(display_, root_, 0, y, width_, 1, AllPlanes, ZPixmap);
            if (!row) continue;
            for (int x = 0; x < width_; x += kSampleStep) out.push_back(XGetPixel(row, x, 0) & 0xffffff);
            XDestroyImage(row);
        }
        return out;
    }

  private:
    Display* display_;
    Window root_;
    int width_ = 0;
    int height_ = 0;
};

using FramePredicate = std::function<bool(const std::vector<unsigned long>&)>;

bool home_view_painted(const std::vector<unsigned long>& pixels) {
    return std::set<unsigned long>(pixels.begin(), pixels.end()).size() >= kPaintedColours;
}

bool blank_page_painted(const std::vector<unsigned long>& pixels) {
    const auto white = std::count(pixels.begin(), pixels.end(), 0xffffffUL);
    return static_cast<double>(white) >= kWhiteShare * static_cast<double>(pixels.size());
}

// Seconds from the program's start to the first screen `painted` accepts, or nothing.
std::optional<double> first_frame(const ScreenReader& screen, const Started& started, const FramePredicate& painted) {
    while (Clock::now() - started.at < kFrameTimeout) {
        if (painted(screen.samples())) return std::chrono::duration<double>(Clock::now() - started.at).count();
        std::this_thread::sleep_for(5ms);
    }
    return std::nullopt;
}

// A fresh home folder, removed when this object ends; its variables for a started program.
class Home {
  public:
    Home() {
        char pattern[] = "/tmp/zumi-client-bench-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~Home() { fs::remove_all(path_); }
    std::vector<std::string> env() const {
        return {"HOME=" + path_.string(), "XDG_CONFIG_HOME=" + (path_ / ".config").string(),
                "XDG_DATA_HOME=" + (path_ / ".local/share").string(),
                "XDG_CACHE_HOME=" + (path_ / ".cache").string(), "NO_AT_BRIDGE=1"};
    }

  private:
    fs::path path_;
};

// The ids of `root` and every process below it.
std::vector<pid_t> process_tree(pid_t root) {
    std::vector<std::pair<pid_t, pid_t>> parents;  // (pid, parent)
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const auto name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const auto close_paren = line.rfind(')');
        if (close_paren == std::string::npos) continue;
        std::istringstream rest(line.substr(close_paren + 2));
        char state;
        pid_t parent;
        rest >> state >> parent;
        parents.emplace_back(std::stoi(name), parent);
    }
    std::vector<pid_t> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (const auto& [pid, parent] : parents)
            if (parent == tree[i]) tree.push_back(pid);
    return tree;
}

// The total proportional set size of `root` and its descendants, in MiB.
double tree_pss_mib(pid_t root) {
    long kib = 0;
    for (pid_t pid : process_tree(root)) {
        std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
        for (std::string line; std::getline(rollup, line);)
            if (line.starts_with("Pss:")) kib += std::atol(line.c_str() + 4);
    }
    return static_cast<double>(kib) / 1024.0;
}

// Signs the demo account in through the page's dialog and asks for a game it owns, as a click on
// its install button; resolves once the download has begun.
constexpr const char* kStartDownload = R"js(
const done = arguments[arguments.length - 1];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const until = async (probe) => {
  for (let i = 0; i < 600; i++) { const found = probe(); if (found) return found; await sleep(50); }
  throw new Error('nothing came: ' + probe);
};
const button = (test) => [...document.querySelectorAll('button')].find((b) => test(b.textContent.trim()));
const type = (input, value) => {
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value);
  input.dispatchEvent(new Event('input', { bubbles: true }));
};
(async () => {
  (await until(() => button((text) => text === 'Se connecter'))).click();
  const dialog = await until(() => document.querySelector('[role=dialog]'));
  type(dialog.querySelector('input[name=email]'), 'ravo@zumi.test');
  type(dialog.querySelector('input[name=password]'), 'Vanille-2026');
  dialog.querySelector('button[type=submit]').click();
  await until(() => document.querySelector('header [aria-haspopup=menu]'));
  (await until(() => [...document.querySelectorAll('main button')].find((b) => b.textContent.includes('Baolina Cup')))).click();
  (await until(() => button((text) => text.startsWith('Installer')))).click();
  await until(() => document.querySelector('footer button'));
})().then(() => done(true), (error) => done(String(error)));
)js";

// A free loopback port.
int free_port() {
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

// The client under WebKitWebDriver, so that the page can be driven; stopped with the driver.
class DrivenClient {
  public:
    DrivenClient(const std::string& client, const std::vector<std::string>& env) : port_(free_port()) {
        driver_ = start({"/usr/bin/WebKitWebDriver", "--host=127.0.0.1", "--port=" + std::to_string(port_)}, env).pid;
        http_.set_read_timeout(60, 0);
        for (int i = 0; i < 200 && !http_.Get("/status"); ++i) std::this_thread::sleep_for(50ms);
        const nlohmann::json capabilities = {
            {"capabilities",
             {{"alwaysMatch",
               {{"browserName", "Zumi Store"},
                {"webkitgtk:browserOptions", {{"binary", client}, {"args", {"--automation"}}}}}}}}};
        const auto answer = http_.Post("/session", capabilities.dump(), "application/json");
        if (!answer || answer->status != 200) fail("no WebDriver session");
        session_ = "/session/" + nlohmann::json::parse(answer->body)["value"]["sessionId"].get<std::string>();
        http_.Post(session_ + "/timeouts", R"({"script": 60000})", "application/json");
    }
    ~DrivenClient() {
        http_.Delete(session_);
        stop(driver_);
    }

    // Runs `script` asynchronously on the page and gives its answer.
    nlohmann::json run(const char* script) {
        const nlohmann::json body = {{"script", script}, {"args", nlohmann::json::array()}};
        const auto answer = http_.Post(session_ + "/execute/async", body.dump(), "application/json");
        if (!answer) fail("the page did not answer");
        return nlohmann::json::parse(answer->body)["value"];
    }

    // The client: the driver's child.
    pid_t client() const { return process_tree(driver_).at(1); }

  private:
    [[noreturn]] static void fail(const char* what) {
        std::fprintf(stderr, "%s\n", what);
        std::exit(1);
    }

    int port_;
    pid_t driver_ = -1;
    httplib::Client http_{"127.0.0.1", port_};
    std::string session_;
};

// The total PSS of the client and its web processes while a download runs.
double download_pss_mib(const std::string& client, const FakeStore& store) {
    const Home home;
    auto env = home.env();
    env.push_back("QUORVENADLIX_API_URL=" + store.url());
    DrivenClient driven(client, env);
    const auto started = driven.run(kStartDownload);
    if (started != true) {
        std::fprintf(stderr, "no download: %s\n", started.dump().c_str());
        std::exit(1);
    }
    std::this_thread::sleep_for(kDownloadSettle);
    return tree_pss_mib(driven.client());
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void print_figure(const char* what, double value, const char* unit, const std::string& goal) {
    std::printf("  %-44s %10.2f %-4s %s\n", what, value, unit, goal.c_str());
}

std::string goal_text(double value, double goal, const char* unit) {
    char text[64];
    std::snprintf(text, sizeof text, "goal <= %g %s: %s", goal, unit, value <= goal ? "met" : "MISSED");
    return text;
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
    print_figure("embedded assets, compressed (Brotli)", compressed / 1024.0, "KiB", "");
    print_figure("embedded assets, decoded", decoded / 1024.0, "KiB", "");
    if (main_script) {
        print_figure(("main script " + std::string(main_script->path) + ", compressed").c_str(),
                     main_script->stream.size() / 1024.0, "KiB", "");
        print_figure("main script, decoded", main_script->size / 1024.0, "KiB", "");
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const ScreenReader screen;
    const FakeStore store;
    const auto client = (build_dir() / "pc/client/quorvenadlix_pc").string();
    const auto floor = (build_dir() / "bench/blank_webview").string();

    std::vector<double> client_starts;
    std::vector<double> floor_starts;
    std::vector<double> idle_memory;
    for (int run = 0; run < runs; ++run) {
        {
            const Home home;
            const auto started = start({floor}, home.env());
            if (const auto seconds = first_frame(screen, started, blank_page_painted)) floor_starts.push_back(*seconds);
            stop(started.pid);
        }
        const Home home;
        auto env = home.env();
        env.push_back("QUORVENADLIX_API_URL=" + store.url());
        const auto started = start({client}, env);
        if (const auto seconds = first_frame(screen, started, home_view_painted)) {
            client_starts.push_back(*seconds);
            std::this_thread::sleep_for(kIdleSettle);
            idle_memory.push_back(tree_pss_mib(started.pid));
        }
        stop(started.pid);
    }
    if (client_starts.empty() || floor_starts.empty()) {
        std::fprintf(stderr, "no first frame seen within %lld s\n", static_cast<long long>(kFrameTimeout.count()));
        return 1;
    }

    std::printf("start-up, median of %d runs (process start to first painted frame)\n", runs);
    const double client_start = median(client_starts);
    print_figure("client, home view", client_start, "s", goal_text(client_start, kStartGoalSeconds, "s"));
    print_figure("floor: blank WebKitGTK window", median(floor_starts), "s", "");
    std::printf("memory (total PSS of the client and its web processes)\n");
    const double idle = median(idle_memory);
    print_figure("idle on the home view", idle, "MiB", goal_text(idle, kMemoryGoalMiB, "MiB"));
    const double downloading = download_pss_mib(client, store);
    print_figure("during a download", downloading, "MiB", goal_text(downloading, kMemoryGoalMiB, "MiB"));
    page_size();
    return 0;
}
