// The reading's child process, whatever it does: its answer counts only when it ended by itself
// with status 0 after one line, the reading never outlasts its deadline (with a pidfd or without),
// an answer given in time is kept past it, and no child is left unreaped once it has ended.

#include "shell/gl_reader.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

namespace zumi {
namespace {

using namespace std::chrono_literals;
using Clock = GlReader::Clock;

void say(const std::string& text) {
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t n = write(STDOUT_FILENO, text.data() + written, text.size() - written);
        if (n <= 0) _exit(9);
        written += static_cast<std::size_t>(n);
    }
}

// The state letter of a process ('Z' for a zombie), or none once it is reaped.
char process_state(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    const auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? 0 : line[close + 2];
}

bool reaped_within(pid_t pid, std::chrono::seconds limit) {
    for (const auto until = Clock::now() + limit; Clock::now() < until;) {
        if (process_state(pid) == 0) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// The child's pid, as the end that does nothing saw it.
pid_t survivor = -1;

// As on a system that gives no pidfd.
constexpr GlReader::Watch without_pidfd{.open_pidfd = [](pid_t) { return -1; }};

TEST(GlReader, OnlyAChildThatAnsweredOneLineAndEndedWell) {
    struct Case {
        const char* what;
        void (*child)();
        const char* answer;
    };
    const Case cases[] = {
        {"answers",
         [] {
             say("llvmpipe (LLVM 15.0.6, 256 bits)\n");
             _exit(0);
         },
         "llvmpipe (LLVM 15.0.6, 256 bits)"},
        {"answers in pieces",
         [] {
             say("Mesa Intel");
             usleep(20'000);
             say("(R) Xe\n");
             _exit(0);
         },
         "Mesa Intel(R) Xe"},
        {"answers no GL",
         [] {
             say("\n");
             _exit(0);
         },
         ""},
        {"ends without a line end",
         [] {
             say("llvmpipe");
             _exit(0);
         },
         ""},
        {"answers, then fails",
         [] {
             say("llvmpipe\n");
             _exit(3);
         },
         ""},
        {"crashes", [] { raise(SIGSEGV); }, ""},
        {"returns without ending", [] {}, ""},
        {"answers too much",
         [] {
             say(std::string(gl_answer_limit + 1, 'x') + "\n");
             _exit(0);
         },
         ""},
        {"hangs",
         [] {
             for (;;) pause();
         },
         ""},
        {"answers and hangs",
         [] {
             say("llvmpipe\n");
             for (;;) pause();
         },
         ""},
        {"closes its output and hangs",
         [] {
             close(STDOUT_FILENO);
             for (;;) pause();
         },
         ""},
    };
    for (const auto& [watched, watch] :
         {std::pair{"a pidfd", GlReader::Watch{}}, std::pair{"no pidfd", without_pidfd}}) {
        for (const Case& c : cases) {
            const auto deadline = Clock::now() + 1s;
            GlReader reader = GlReader::fork_child(c.child, deadline, watch);
            EXPECT_EQ(reader.answer(), c.answer) << c.what << ", " << watched;
            EXPECT_LT(Clock::now(), deadline + 200ms) << c.what << ", " << watched;
            EXPECT_EQ(reader.answer(), c.answer) << c.what << ", " << watched << ", asked again";
        }
    }
}

TEST(GlReader, AnAnswerGivenInTimeIsTakenAfterTheDeadline) {
    for (const auto& [watched, watch] :
         {std::pair{"a pidfd", GlReader::Watch{}}, std::pair{"no pidfd", without_pidfd}}) {
        GlReader reader = GlReader::fork_child(
            [] {
                say("llvmpipe\n");
                _exit(0);
            },
            Clock::now() + 100ms, watch);
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(reader.answer(), "llvmpipe") << watched;
    }
}

// A program may be started with SIGCHLD ignored: the system then reaps its children itself.
TEST(GlReader, WhenTheSystemReapsTheChildItsLineStillCountsAndNoSignalIsSent) {
    struct sigaction ignored {};
    ignored.sa_handler = SIG_IGN;
    struct sigaction before {};
    sigaction(SIGCHLD, &ignored, &before);
    for (const auto& [watched, open_pidfd] : {std::pair{"a pidfd", GlReader::Watch{}.open_pidfd},
                                              {"no pidfd", without_pidfd.open_pidfd}}) {
        survivor = -1;
        GlReader reader = GlReader::fork_child(
            [] {
                say("llvmpipe\n");
                _exit(0);
            },
            Clock::now() + 1s,
            {.open_pidfd = open_pidfd, .end = [](pid_t pid, int) { survivor = pid; }});
        EXPECT_EQ(reader.answer(), "llvmpipe") << watched;
        EXPECT_EQ(survivor, -1) << watched << ": a signal was sent to a pid no longer ours";
    }
    sigaction(SIGCHLD, &before, nullptr);
}

TEST(GlReader, AChildThatOutlivesItsKillGivesNoAnswerByTheDeadlineAndIsReapedOnceItEnds) {
    GlReader reader = GlReader::fork_child(
        [] {
            for (;;) pause();
        },
        Clock::now() + 300ms, {.end = [](pid_t pid, int) { survivor = pid; }});
    EXPECT_EQ(reader.answer(), "");
    ASSERT_GT(survivor, 0);
    // The answer did not wait for the child's end: it still runs.
    EXPECT_NE(process_state(survivor), 'Z');
    EXPECT_NE(process_state(survivor), 0);
    kill(survivor, SIGKILL);
    EXPECT_TRUE(reaped_within(survivor, 60s));
}

TEST(GlReader, AChildNotAskedForItsAnswerIsEndedAndReaped) {
    pid_t child = -1;
    {
        GlReader reader = GlReader::fork_child(
            [] {
                for (;;) pause();
            },
            Clock::now() + 60s, {.end = [](pid_t pid, int) {
                survivor = pid;
                kill(pid, SIGKILL);
            }});
    }
    child = survivor;
    ASSERT_GT(child, 0);
    EXPECT_TRUE(reaped_within(child, 60s));
}

}  // namespace
}  // namespace zumi
