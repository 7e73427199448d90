#pragma once
// Scratch folders and small script programs for the platform tests.

#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "common/runtime/tests/eventually.hpp"

namespace zumi::platform::test {

class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zumi-platform-XXXXXX");
        path_ = std::filesystem::canonical(::mkdtemp(pattern.data()));
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

inline void write_file(const std::filesystem::path& path, std::string_view contents,
                       std::filesystem::perms perms = std::filesystem::perms(0644)) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
    std::filesystem::permissions(path, perms);
}

// Kills one process we started. Refuses anything but a real process id: 0 and -1 would signal
// a whole group or every process.
inline void kill_process(pid_t pid) {
    if (pid > 1) ::kill(pid, SIGKILL);
}

// A shell script program with the given body.
inline void write_script(const std::filesystem::path& path, std::string_view body) {
    write_file(path, "#!/bin/sh\n" + std::string(body) + "\n", std::filesystem::perms(0755));
}

using zumi::testing::eventually;

inline std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace zumi::platform::test
