/*
 * Starts child programs with redirected standard streams, stops and reaps them, and measures
 * process trees through /proc. process_tree reads parent links from every /proc entry.
 * tree_pss_mib and CpuMeter both walk that tree and file each process's figure under the role
 * named by its comm, which gives a Split. CpuMeter takes its tick baseline at construction, so
 * percent covers the time since then.
 */
#include "costs/processes.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace zumi::bench {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

Started start(const std::vector<std::string>& argv, const StartOptions& options) {
    const auto at = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // Each entry is a NAME=value string added to the child's environment before exec.
        for (const auto& pair : options.env) putenv(const_cast<char*>(pair.c_str()));
        const int null_in = open("/dev/null", O_RDONLY);
        const int null_out = open("/dev/null", O_WRONLY);
        // When no fd is given, standard input and output go to /dev/null; standard error always
        // does.
        dup2(options.in_fd >= 0 ? options.in_fd : null_in, STDIN_FILENO);
        dup2(options.out_fd >= 0 ? options.out_fd : null_out, STDOUT_FILENO);
        dup2(null_out, STDERR_FILENO);
        std::vector<char*> args;
        for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when exec fails; _exit skips the atexit handlers and stdio buffers that
        // fork copied from the parent.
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
        // Polls up to 100 times, 50 ms apart, for about 5 s, for the child to exit after SIGTERM.
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(50ms);
    }
    kill(pid, SIGKILL);
    // The blocking wait reaps the child after SIGKILL, so no zombie remains.
    waitpid(pid, nullptr, 0);
}

std::string read_line(int fd) {
    // Reads one byte at a time so that nothing past the newline is taken from the fd; it stops at
    // a newline, at end of stream or on an error.
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
}

namespace {

// The fields of /proc/PID/stat after the command's name, which may hold spaces.
std::vector<std::string> stat_fields(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return {};
    // The name in parentheses may itself contain ')', so the last one marks its end, and +2 skips
    // it and the space after it. For "12 (a b) S 1 ..." the fields start at S, so fields[1] is the
    // parent id.
    const auto close_paren = line.rfind(')');
    if (close_paren == std::string::npos) return {};
    std::istringstream rest(line.substr(close_paren + 2));
    std::vector<std::string> fields;
    for (std::string field; rest >> field;) fields.push_back(field);
    return fields;
}

Role role_of(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    // comm is cut to 15 characters, so only prefixes are compared.
    if (name.starts_with("WebKitWebProc")) return Role::Web;
    if (name.starts_with("WebKitNetwork")) return Role::Network;
    return Role::Program;
}

// utime + stime, in clock ticks.
long cpu_ticks(pid_t pid) {
    const auto fields = stat_fields(pid);
    // utime and stime are fields 14 and 15 of stat, which become indexes 11 and 12 once the pid
    // and name are dropped; a process that has gone gives 0.
    return fields.size() > 12 ? std::atol(fields[11].c_str()) + std::atol(fields[12].c_str()) : 0;
}

}  // namespace

std::vector<pid_t> process_tree(pid_t root) {
    std::vector<std::pair<pid_t, pid_t>> parents;  // (pid, parent)
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const auto name = entry.path().filename().string();
        // Only entries named with digits alone are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = std::stoi(name);
        const auto fields = stat_fields(pid);
        // A process that exited between the listing and the read gives no fields and is skipped.
        if (fields.size() > 1) parents.emplace_back(pid, std::atoi(fields[1].c_str()));
    }
    std::vector<pid_t> tree{root};
    // tree.size() is read again on each pass, so processes appended during the loop are scanned in
    // turn, which gives a breadth-first walk.
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (const auto& [pid, parent] : parents)
            if (parent == tree[i]) tree.push_back(pid);
    return tree;
}

const char* role_name(Role role) {
    switch (role) {
        case Role::Program: return "program";
        case Role::Web: return "web";
        case Role::Network: return "network";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

double Split::total() const {
    double sum = 0;
    for (const auto& [role, value] : by_role) sum += value;
    return sum;
}

std::string Split::text(const char* format) const {
    const auto number = [format](double value) {
        char out[32];
        std::snprintf(out, sizeof out, format, value);
        return std::string(out);
    };
    std::string out = number(total()) + " (";
    for (const Role role : kRoles) {
        const auto found = by_role.find(role);
        // Program comes first in kRoles, so the separator goes before each later role, and a role
        // with no entry prints as 0. With "%.1f", program 10 and web 20, the text is "30.0
        // (program 10.0 / web 20.0 / network 0.0)".
        if (role != Role::Program) out += " / ";
        out += std::string(role_name(role)) + " " + number(found == by_role.end() ? 0 : found->second);
    }
    return out + ")";
}

Split tree_pss_mib(pid_t root) {
    Split split;
    for (pid_t pid : process_tree(root)) {
        std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
        // The Pss line of smaps_rollup is in kB, and dividing by 1024 gives MiB, so "Pss: 2048 kB"
        // adds 2.0. A file that cannot be opened adds nothing.
        for (std::string line; std::getline(rollup, line);)
            if (line.starts_with("Pss:")) split.by_role[role_of(pid)] += std::atol(line.c_str() + 4) / 1024.0;
    }
    return split;
}

CpuMeter::CpuMeter(pid_t root) : root_(root), from_(Clock::now()) {
    // The baseline covers only the processes in the tree at construction.
    for (pid_t pid : process_tree(root)) ticks_[pid] = cpu_ticks(pid);
}

Split CpuMeter::percent() const {
    const double seconds = std::chrono::duration<double>(Clock::now() - from_).count();
    const double ticks_per_second = static_cast<double>(sysconf(_SC_CLK_TCK));
    Split split;
    for (pid_t pid : process_tree(root_)) {
        const auto before = ticks_.find(pid);
        // A process started after construction has no baseline, so all of its ticks count.
        const long spent = cpu_ticks(pid) - (before == ticks_.end() ? 0 : before->second);
        // Ticks become seconds through _SC_CLK_TCK and then a share of the elapsed time: 50 ticks
        // at 100 per second over 2 s gives 25 per cent. Processes that ended before this call are
        // not counted.
        split.by_role[role_of(pid)] += 100.0 * static_cast<double>(spent) / ticks_per_second / seconds;
    }
    return split;
}

}  // namespace zumi::bench
