#include "platform/running_programs.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "platform/process.hpp"
#include "platform/tests/program_fixture.hpp"

namespace zumi::platform {
namespace {
namespace fs = std::filesystem;
using test::ScratchFolder;
using test::write_file;
using test::write_script;

// A started program that is killed and waited for at the end of the test.
class Running {
  public:
    Running(const fs::path& program, const fs::path& folder)
        : child_(start_program(program, folder)) {}
    ~Running() { stop(); }
    bool started() const { return child_.has_value(); }
    // Waits until the process executes `file` (a script reaches its exec a moment after start).
    bool executes(const fs::path& file) const {
        const fs::path exe = "/proc/" + std::to_string(child_->id()) + "/exe";
        return test::eventually([&] {
            std::error_code ec;
            return fs::read_symlink(exe, ec) == file;
        });
    }
    void stop() {
        if (!child_ || stopped_) return;
        stopped_ = true;
        test::kill_process(child_->id());
        child_->wait();
    }

  private:
    std::expected<ChildProcess, std::error_code> child_;
    bool stopped_ = false;
};

TEST(RemoveTree, RefusesWhileAProgramStartedFromInsideRuns) {
    ScratchFolder scratch;
    const fs::path game = scratch / "game";
    write_script(game / "bin" / "run", "exec sleep 600");
    write_file(game / "data.txt", "x");
    fs::create_directories(scratch / "game-2");
    fs::create_symlink(game, scratch / "link-to-game");
    Running running(game / "bin" / "run", game);
    ASSERT_TRUE(running.started());

    for (const fs::path& target : {game, game / "bin", game / "bin" / "run", scratch.path()}) {
        auto removed = remove_tree(target);
        ASSERT_FALSE(removed.has_value()) << target;
        EXPECT_EQ(removed.error(), std::errc::text_file_busy) << target;
    }
    EXPECT_TRUE(fs::exists(game / "data.txt"));

    // A sibling whose name merely begins with the game's, a file beside the program, and a link
    // (only the link goes) are free.
    EXPECT_TRUE(remove_tree(scratch / "game-2").has_value());
    EXPECT_TRUE(remove_tree(game / "data.txt").has_value());
    EXPECT_TRUE(remove_tree(scratch / "link-to-game").has_value());
    EXPECT_TRUE(fs::exists(game / "bin" / "run"));

    running.stop();
    EXPECT_TRUE(remove_tree(game).has_value());
    EXPECT_FALSE(fs::exists(game));
    EXPECT_TRUE(remove_tree(game).has_value()) << "a missing target is no error";
}

TEST(RemoveTree, RefusesWhileAnyProcessExecutesAFileInside) {
    ScratchFolder scratch;
    // The started program lives elsewhere and runs a binary of the folder: only the system's
    // view of what each process executes can tell.
    const fs::path tools = scratch / "tools";
    fs::create_directories(tools);
    fs::copy_file("/bin/sleep", tools / "sleeper");
    write_script(scratch / "launcher" / "start", "exec '" + (tools / "sleeper").string() + "' 600");
    Running running(scratch / "launcher" / "start", scratch.path());
    ASSERT_TRUE(running.started());
    ASSERT_TRUE(running.executes(tools / "sleeper"));

    auto removed = remove_tree(tools);
    ASSERT_FALSE(removed.has_value());
    EXPECT_EQ(removed.error(), std::errc::text_file_busy);
    // The launcher script ended its own run by exec, yet we started it and saw no end: held too.
    EXPECT_TRUE(holds_running_program(scratch / "launcher"));

    running.stop();
    EXPECT_FALSE(holds_running_program(tools));
    EXPECT_TRUE(remove_tree(tools).has_value());
}

TEST(RunningProgram, CountsUntilReleased) {
    ScratchFolder scratch;
    write_file(scratch / "a" / "prog", "");
    RunningProgram first(scratch / "a" / "prog");
    RunningProgram moved = std::move(first);
    EXPECT_TRUE(holds_running_program(scratch / "a"));
    first.release();  // moved from: nothing to release
    EXPECT_TRUE(holds_running_program(scratch / "a"));
    moved.release();
    EXPECT_FALSE(holds_running_program(scratch / "a"));
}

}  // namespace
}  // namespace zumi::platform
