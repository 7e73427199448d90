#pragma once
// What a user's profile may hold under the name of a small file instead of that file, and a way
// to run a read of it that fails a test instead of freezing it when the read blocks.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <tuple>
#include <type_traits>

#include "common/runtime/tests/eventually.hpp"

namespace zumi::testing {

enum class Hostile {
    fifo,            // a named pipe nobody writes: a blocking open or read waits for good
    link_to_device,  // a link to /dev/zero: a read to the end never ends
    oversized,       // a regular file of 3 GiB (sparse: it takes no disk)
    folder,
    dangling_link,
};

inline constexpr std::array kHostileKinds = {Hostile::fifo, Hostile::link_to_device,
                                             Hostile::oversized, Hostile::folder,
                                             Hostile::dangling_link};

inline constexpr std::uintmax_t kOversizedBytes = std::uintmax_t{3} << 30;

inline std::string_view hostile_name(Hostile kind) {
    switch (kind) {
        case Hostile::fifo: return "a FIFO";
        case Hostile::link_to_device: return "a link to /dev/zero";
        case Hostile::oversized: return "a 3 GiB file";
        case Hostile::folder: return "a folder";
        case Hostile::dangling_link: return "a dangling link";
    }
    return "?";
}

// A regular file of `size` bytes that are all holes, so it costs no disk.
inline bool make_sparse_file(const std::filesystem::path& path, std::uintmax_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool sized = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    return ::close(fd) == 0 && sized;
}

// Puts `kind` at `path`, replacing whatever was there; its folder is created when missing.
inline bool make_hostile(const std::filesystem::path& path, Hostile kind) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::remove_all(path, ec);
    switch (kind) {
        case Hostile::fifo: return ::mkfifo(path.c_str(), 0600) == 0;
        case Hostile::link_to_device: return ::symlink("/dev/zero", path.c_str()) == 0;
        case Hostile::oversized: return make_sparse_file(path, kOversizedBytes);
        case Hostile::folder: return ::mkdir(path.c_str(), 0700) == 0;
        case Hostile::dangling_link:
            return ::symlink((path.string() + ".gone").c_str(), path.c_str()) == 0;
    }
    return false;
}

// What lies at a path itself (a link is not followed): equal before and after a step when the
// step neither replaced nor changed it.
inline std::optional<std::tuple<ino_t, mode_t, off_t>> entry_at(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return std::tuple(info.st_ino, info.st_mode, info.st_size);
}

// Runs `step` on a thread of its own and gives its result when it ends within `patience`, else
// none: a step that blocks then fails the test instead of freezing it. The thread is left
// behind in that case, so `step` should own what it uses (capture by value); what it only
// borrows must outlive the blocked call.
template <class Step>
std::optional<std::invoke_result_t<Step&>> within_patience(
    Step step, std::chrono::milliseconds patience = kPatience) {
    using Result = std::invoke_result_t<Step&>;
    struct Outcome {
        std::mutex lock;
        std::optional<Result> result;
    };
    auto outcome = std::make_shared<Outcome>();
    std::thread([outcome, step = std::move(step)]() mutable {
        auto result = step();
        const std::lock_guard guard(outcome->lock);
        outcome->result.emplace(std::move(result));
    }).detach();
    const bool ended = eventually(
        [&] {
            const std::lock_guard guard(outcome->lock);
            return outcome->result.has_value();
        },
        patience);
    if (!ended) return std::nullopt;
    const std::lock_guard guard(outcome->lock);
    return std::move(outcome->result);
}

}  // namespace zumi::testing
