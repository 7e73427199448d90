#pragma once
// Programs the client benchmark starts, and what their process trees cost: processor time and
// proportional set size, split by role (the program itself, its web processes, its network
// process).

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace zumi::bench {

using Clock = std::chrono::steady_clock;

// A started program: its id and the moment just before it was started.
struct Started {
    pid_t pid;
    Clock::time_point at;
};

struct StartOptions {
    std::vector<std::string> env = {};  // added to this program's environment
    int out_fd = -1;               // standard output; /dev/null when negative
    int in_fd = -1;                // standard input; /dev/null when negative
};

Started start(const std::vector<std::string>& argv, const StartOptions& options = {});

// SIGTERM, then SIGKILL after a few seconds; reaps the child.
void stop(pid_t pid);

// Reads one line (without its newline) from `fd`; empty at the end of the stream.
std::string read_line(int fd);

// The ids of `root` and every process below it.
std::vector<pid_t> process_tree(pid_t root);

// The three roles of a WebKitGTK program's processes.
enum class Role { Program, Web, Network };
constexpr Role kRoles[] = {Role::Program, Role::Web, Role::Network};
const char* role_name(Role role);

// A figure per role and their total.
struct Split {
    std::map<Role, double> by_role;
    double total() const;
    // "total (program a / web b / network c)" with `format` for each number.
    std::string text(const char* format) const;
};

// Total proportional set size of the tree below `root`, in MiB.
Split tree_pss_mib(pid_t root);

// Processor time of the tree below `root` between construction and `percent()`, in per cent
// of one core, per role.
class CpuMeter {
  public:
    explicit CpuMeter(pid_t root);
    Split percent() const;

  private:
    pid_t root_;
    Clock::time_point from_;
    std::map<pid_t, long> ticks_;  // processor ticks of each process at construction
};

}  // namespace zumi::bench
