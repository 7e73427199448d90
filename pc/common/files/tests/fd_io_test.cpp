#include "common/files/fd_io.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <thread>

#include "common/files/unique_fd.hpp"

namespace zumi {
namespace {

// A write into a pipe whose reader is gone fails with EPIPE instead of ending the test program,
// as in the programs themselves.
const bool kSigpipeIgnored = ::signal(SIGPIPE, SIG_IGN) != SIG_ERR;

struct Pipe {
    UniqueFd read_end;
    UniqueFd write_end;
    Pipe() {
        int fds[2];
        EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        read_end.reset(fds[0]);
        write_end.reset(fds[1]);
    }
};

TEST(FdIo, WholeTransfersAcrossShortReadsAndWrites) {
    // More than a pipe holds at once, so both sides see partial transfers.
    const std::string sent(1 << 20, 'z');
    Pipe pipe;
    std::thread writer([&] {
        EXPECT_TRUE(write_all(pipe.write_end.get(), sent));
        pipe.write_end.reset();
    });
    std::string first(100, '\0');
    auto got = read_full(pipe.read_end.get(), first);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, 100u);
    auto rest = read_to_end(pipe.read_end.get(), sent.size());
    writer.join();
    ASSERT_TRUE(rest);
    EXPECT_EQ(first + *rest, sent);
}

TEST(FdIo, ReadFullStopsAtTheEnd) {
    Pipe pipe;
    ASSERT_TRUE(write_all(pipe.write_end.get(), "abc"));
    pipe.write_end.reset();
    std::string buffer(8, '\0');
    auto got = read_full(pipe.read_end.get(), buffer);
    ASSERT_TRUE(got);
    EXPECT_EQ(buffer.substr(0, *got), "abc");
}

TEST(FdIo, ReadToEndTakesNoMoreThanItsLimit) {
    const std::string sent(100000, 'z');
    for (std::size_t limit : {sent.size(), sent.size() - 1, std::size_t{0}, SIZE_MAX}) {
        SCOPED_TRACE(limit);
        Pipe pipe;
        std::thread writer([&] {
            (void)write_all(pipe.write_end.get(), sent);
            pipe.write_end.reset();
        });
        auto got = read_to_end(pipe.read_end.get(), limit);
        if (limit >= sent.size()) {
            EXPECT_EQ(got, sent);
        } else {
            EXPECT_EQ(got.error(), std::errc::file_too_large);
        }
        pipe.read_end.reset();  // the writer ends with EPIPE when more was left
        writer.join();
    }
}

TEST(FdIo, FailuresCarryTheSystemError) {
    Pipe pipe;
    pipe.read_end.reset();
    std::string buffer(4, '\0');
    EXPECT_EQ(read_full(-1, buffer).error(), std::errc::bad_file_descriptor);
    EXPECT_EQ(read_to_end(pipe.write_end.get(), 4).error(), std::errc::bad_file_descriptor);
    ASSERT_TRUE(kSigpipeIgnored);  // writing into a pipe nobody reads
    EXPECT_EQ(write_all(pipe.write_end.get(), "x").error(), std::errc::broken_pipe);
}

TEST(UniqueFd, ClosesOnceAndReportsTheClose) {
    Pipe pipe;
    const int fd = pipe.read_end.get();
    UniqueFd moved(std::move(pipe.read_end));
    EXPECT_FALSE(pipe.read_end);
    EXPECT_EQ(moved.get(), fd);
    EXPECT_TRUE(moved.close());
    EXPECT_FALSE(moved);
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
}

}  // namespace
}  // namespace zumi
