/*
 * Tests starting programs as a waited-for child and as a detached process, using small shell
 * scripts that write what they see into a file the test then reads. start_program returns a
 * ChildProcess whose wait gives the exit status, and while that child runs, holds_running_program
 * reports its folder as held. The tests check that nothing a child would inherit by default, such
 * as stray descriptors, blocked signals or an excluded environment entry, reaches it.
 * start_detached is checked for passing arguments without a shell, null standard streams and a new
 * session.
 */
#include "platform/process.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "common/environment/started_programs_environment.hpp"
#include "platform/tests/program_fixture.hpp"

namespace zumi::platform {
namespace {
namespace fs = std::filesystem;
using test::read_text;
using test::ScratchFolder;
using test::write_file;
using test::write_script;

TEST(StartProgram, RunsInTheWorkingFolderWithNoArgumentsAndNothingOfOurs) {
    ScratchFolder scratch;
    const fs::path work = scratch / "game";
    fs::create_directories(work);
    write_script(scratch / "bin" / "probe",
                 "pwd > seen\n"
                 "echo \"$#\" >> seen\n"
                 "if [ -e /proc/$$/fd/57 ]; then echo open >> seen; else echo closed >> seen; fi\n"
                 "grep '^SigBlk' /proc/$$/status | tr -d ' \\t' >> seen\n"
                 "exit 3");

    // A descriptor without close-on-exec and a blocked signal, both of which a child would
    // inherit by default.
    const int leaked = ::fcntl(STDERR_FILENO, F_DUPFD, 57);
    // F_DUPFD takes the lowest free number at or above 57, so this check makes sure the script
    // probes the very descriptor opened here.
    ASSERT_EQ(leaked, 57);
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigset_t before;
    // Blocks SIGTERM in this thread, saving the old mask, so the child would inherit the block
    // unless start_program clears it.
    pthread_sigmask(SIG_BLOCK, &term, &before);

    auto child = start_program(scratch / "bin" / "probe", work);

    // Restores the mask right after the start, before any assertion can leave the test with
    // SIGTERM blocked.
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::close(leaked);
    ASSERT_TRUE(child.has_value()) << child.error().message();
    // wait returns the script's own exit status, 3.
    EXPECT_EQ(child->wait(), 3);
    // Expected: the working folder, zero arguments, descriptor 57 closed, and a SigBlk mask of all
    // zeros.
    EXPECT_EQ(read_text(work / "seen"), work.string() + "\n0\nclosed\nSigBlk:0000000000000000\n");
}

TEST(StartProgram, GetsOurEnvironmentWithoutTheEntryKeptFromStartedPrograms) {
    ScratchFolder scratch;
    write_script(scratch / "probe", "env > seen");
    // putenv keeps the pointer rather than a copy, so the buffer must outlive the test; hence
    // static.
    static char own[] = "ZUMI_PROCESS_TEST_OWN=1";
    ASSERT_EQ(::putenv(own), 0);
    // The entry to withhold is given as this same string.
    keep_from_started_programs(own);
    ::setenv("ZUMI_PROCESS_TEST_SHARED", "2", 1);
    const auto seen_by_child = [&] {
        auto child = start_program(scratch / "probe", scratch.path());
        EXPECT_TRUE(child.has_value()) << child.error().message();
        EXPECT_EQ(child ? child->wait() : -1, 0);
        // A leading newline lets the first line match the "\nNAME=" searches too.
        return "\n" + read_text(scratch / "seen");
    };

    const std::string seen = seen_by_child();
    EXPECT_EQ(seen.find("\nZUMI_PROCESS_TEST_OWN="), std::string::npos);
    EXPECT_NE(seen.find("\nZUMI_PROCESS_TEST_SHARED=2\n"), std::string::npos);
    EXPECT_NE(seen.find("\nPATH="), std::string::npos);

    // The same name set anew, to the same value, is the child's again.
    ::setenv("ZUMI_PROCESS_TEST_OWN", "1", 1);
    // setenv stores a fresh string for the name, so the withheld entry is gone and the child sees
    // the name again.
    EXPECT_NE(seen_by_child().find("\nZUMI_PROCESS_TEST_OWN=1\n"), std::string::npos);
    ::unsetenv("ZUMI_PROCESS_TEST_OWN");
    ::unsetenv("ZUMI_PROCESS_TEST_SHARED");
    // Clears the exclusion so later tests pass the full environment.
    keep_from_started_programs(nullptr);
}

TEST(StartProgram, RefusesWhatCannotRun) {
    ScratchFolder scratch;
    write_file(scratch / "text.exe", "not a program\n", fs::perms(0755));
    write_file(scratch / "no-exec", "#!/bin/sh\nexit 0\n", fs::perms(0644));
    write_script(scratch / "good", "exit 0");
    struct Case {
        const char* name;
        fs::path program;
        fs::path folder;
    };
    // Cases: a file with no program format, one without execute permission, a missing file, a
    // folder, and a good script with a missing working folder.
    const Case cases[] = {
        {"no program format", scratch / "text.exe", scratch.path()},
        {"not executable", scratch / "no-exec", scratch.path()},
        {"missing file", scratch / "missing", scratch.path()},
        {"a folder", scratch.path(), scratch.path()},
        {"missing working folder", scratch / "good", scratch / "nowhere"},
    };
    for (const Case& c : cases) {
        auto child = start_program(c.program, c.folder);
        EXPECT_FALSE(child.has_value()) << c.name;
        // A failed start must leave no hold on the program's path.
        EXPECT_FALSE(holds_running_program(c.program)) << c.name;
    }
}

TEST(ChildProcess, WaitEndsWithTheProcessNotWithItsChildren) {
    ScratchFolder scratch;
    // The program leaves a child behind that outlives it by far.
    write_script(scratch / "parent", "sleep 600 &\necho $! > child.pid\nexit 0");
    // The script starts a background sleep and exits at once.
    auto child = start_program(scratch / "parent", scratch.path());
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(child->wait(), 0);
    // The script saved the background job's pid in child.pid.
    const pid_t orphan = std::stoi(read_text(scratch / "child.pid"));
    ASSERT_GT(orphan, 1);
    // wait returned while that process still runs, so it waits for the started process alone; it
    // is killed afterwards.
    EXPECT_EQ(::kill(orphan, 0), 0) << "the left-behind child still runs";
    test::kill_process(orphan);
}

TEST(ChildProcess, ReportsAnEndBySignalAndCountsAsRunningUntilThen) {
    ScratchFolder scratch;
    // exec makes the child's pid the sleep itself, so killing that pid ends the program.
    write_script(scratch / "game" / "run", "exec sleep 600");
    auto child = start_program(scratch / "game" / "run", scratch.path());
    ASSERT_TRUE(child.has_value());
    // The folder holding the program counts as held while it runs.
    EXPECT_TRUE(holds_running_program(scratch / "game"));
    test::kill_process(child->id());
    // An end by signal is reported as 128 plus the signal number, 137 for SIGKILL.
    EXPECT_EQ(child->wait(), 128 + SIGKILL);
    EXPECT_FALSE(holds_running_program(scratch / "game"));
    // The first wait consumed the end, so a second has nothing to return.
    EXPECT_EQ(child->wait(), std::nullopt) << "a second wait has nothing to wait for";
}

TEST(ChildProcess, OneNobodyWaitedForIsStillReaped) {
    ScratchFolder scratch;
    write_script(scratch / "game" / "quick", "exit 0");
    pid_t pid = -1;
    {
        auto child = start_program(scratch / "game" / "quick", scratch.path());
        ASSERT_TRUE(child.has_value());
        // The pid is kept before the ChildProcess is destroyed unwaited at the end of this scope.
        pid = child->id();
        ASSERT_GT(pid, 1);
    }
    // The reaper thread waits for it; then the pid is gone and the folder is free.
    EXPECT_TRUE(test::eventually(
        [&] { return ::kill(pid, 0) != 0 && !holds_running_program(scratch / "game"); }));
}

TEST(StartDetached, RunsOnItsOwnWithItsArguments) {
    ScratchFolder scratch;
    const fs::path work = scratch / "work";
    fs::create_directories(work);
    // The script writes into seen.tmp and renames it at the end, so the polled seen file only ever
    // appears complete.
    write_script(scratch / "bin" / "probe",
                 "{ pwd; echo \"$#\"; printf '%s\\n' \"$@\"\n"
                 "  readlink /proc/$$/fd/0; readlink /proc/$$/fd/2\n"
                 "  if [ -e /proc/$$/fd/57 ]; then echo open; else echo closed; fi\n"
                 "  [ \"$(cut -d' ' -f6 /proc/$$/stat)\" = \"$$\" ] && echo leader\n"
                 "} > seen.tmp; mv seen.tmp seen");
    const int leaked = ::fcntl(STDERR_FILENO, F_DUPFD, 57);
    ASSERT_EQ(leaked, 57);

    // "--", a space inside one argument and a shell substitution must each reach the program
    // unchanged.
    const std::string arguments[] = {"--", "two words", "$(touch hacked)"};
    auto started = start_detached(scratch / "bin" / "probe", arguments, work);
    ::close(leaked);
    ASSERT_TRUE(started) << started.error().message();

    // The program runs on its own, so the test polls until it has written its report.
    ASSERT_TRUE(test::eventually([&] { return fs::exists(work / "seen"); }));
    // Three arguments arrive intact, stdin and stderr are /dev/null, descriptor 57 is closed, and
    // field 6 of /proc/pid/stat, the session id, equals its own pid, making it a session leader.
    EXPECT_EQ(read_text(work / "seen"), work.string() +
                                            "\n3\n--\ntwo words\n$(touch hacked)\n"
                                            "/dev/null\n/dev/null\nclosed\nleader\n");
    // The substitution was never run by a shell, so no file named hacked exists.
    EXPECT_FALSE(fs::exists(work / "hacked"));
}

TEST(StartDetached, RefusesWhatCannotRun) {
    ScratchFolder scratch;
    // A missing program is reported from the call itself.
    EXPECT_EQ(start_detached(scratch / "missing", {}, scratch.path()).error(),
              std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace zumi::platform
