#include "platform/running_programs.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace zumi::platform {
namespace fs = std::filesystem;

namespace {

// The programs this process started and has not yet seen end. Never destroyed: watcher threads
// may still release entries while the process ends.
struct Registry {
    std::mutex mutex;
    std::uint64_t next_id = 1;
    std::map<std::uint64_t, fs::path> programs;
};

Registry& registry() {
    static Registry& instance = *new Registry;
    return instance;
}

fs::path canonical_or_absolute(const fs::path& path) {
    std::error_code ec;
    fs::path canonical = fs::canonical(path, ec);
    if (!ec) return canonical;
    return fs::absolute(path, ec).lexically_normal();
}

// Whether `path` is `folder` or lies inside it, comparing whole components.
bool lies_within(const fs::path& path, const fs::path& folder) {
    auto [folder_end, path_end] =
        std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folder_end == folder.end();
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The files that the processes we may inspect are executing now, each by a path that still
// names the very file (a program whose file was deleted or replaced is skipped).
std::vector<fs::path> executing_files() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() ||
            !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        const fs::path exe = it->path() / "exe";
        std::error_code link_ec;
        fs::path target = fs::read_symlink(exe, link_ec);
        struct stat running {};
        struct stat named {};
        if (link_ec || ::stat(exe.c_str(), &running) != 0 || ::stat(target.c_str(), &named) != 0 ||
            !same_file(running, named)) {
            continue;
        }
        files.push_back(std::move(target));
    }
    return files;
}

}  // namespace

RunningProgram::RunningProgram(fs::path program) {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    id_ = r.next_id++;
    r.programs.emplace(id_, canonical_or_absolute(program));
}

RunningProgram::RunningProgram(RunningProgram&& other) noexcept
    : id_(std::exchange(other.id_, 0)) {}

RunningProgram& RunningProgram::operator=(RunningProgram&& other) noexcept {
    if (this != &other) {
        release();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

RunningProgram::~RunningProgram() {
    release();
}

void RunningProgram::release() {
    if (id_ == 0) return;
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.programs.erase(std::exchange(id_, 0));
}

bool holds_running_program(const fs::path& target) {
    const fs::path folder = canonical_or_absolute(target);
    {
        Registry& r = registry();
        const std::lock_guard lock(r.mutex);
        for (const auto& [id, program] : r.programs) {
            if (lies_within(program, folder)) return true;
        }
    }
    const auto files = executing_files();
    return std::any_of(files.begin(), files.end(),
                       [&](const fs::path& file) { return lies_within(file, folder); });
}

std::expected<void, std::error_code> remove_tree(const fs::path& target) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    if (status.type() == fs::file_type::not_found) return {};
    if (ec) return std::unexpected(ec);
    // A link goes alone; what it points to stays, so no program can lose its file.
    if (!fs::is_symlink(status) && holds_running_program(target)) {
        return std::unexpected(std::make_error_code(std::errc::text_file_busy));
    }
    fs::remove_all(target, ec);
    if (ec) return std::unexpected(ec);
    return {};
}

}  // namespace zumi::platform
