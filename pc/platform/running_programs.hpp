#pragma once
// The files of running programs may not be deleted, as on the system the client came from,
// where a running program's file is locked. Here the kernel would let them go, so removals of
// game folders go through `remove_tree`, which refuses when a running program would lose its
// file. A program counts as running from its file when this process started it from that file
// and has not yet seen it end (scripts included, whose processes run an interpreter), or when
// any process of the user currently executes that file.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <system_error>

namespace zumi::platform {

// While it exists, `program` counts as a running program. Movable; released on destruction.
class RunningProgram {
  public:
    explicit RunningProgram(std::filesystem::path program);
    RunningProgram(RunningProgram&& other) noexcept;
    RunningProgram& operator=(RunningProgram&& other) noexcept;
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    void release();

  private:
    std::uint64_t id_ = 0;  // 0: released
};

// Whether a running program's file is `target` itself or lies somewhere inside it. Paths are
// compared in their canonical form, component by component.
bool holds_running_program(const std::filesystem::path& target);

// Removes `target` with everything in it, links deleted without being followed. Refused with
// std::errc::text_file_busy, nothing removed, when a running program's file would go with it.
// A missing target is no error. Other failures leave whatever was not removed yet.
std::expected<void, std::error_code> remove_tree(const std::filesystem::path& target);

}  // namespace zumi::platform
