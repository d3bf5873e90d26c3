// The buffered writer onto standard output: the first failed write is told once, with its cause,
// and everything after it is dropped, so that the way out of the program writes nothing more.
#include "terminal/FdWriter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>

#include "console/OutputFailure.h"

namespace zarnobel {
namespace {

struct FailingTarget {
    const char* name;
    std::function<int()> open;  // a descriptor that every write fails on
    int error;
};

TEST(FdWriter, TellsTheFirstFailedWriteOnceThenDropsTheRest) {
    // As the program does, so that a reader gone away is an error and not the end.
    const auto previousPipeAction = ::signal(SIGPIPE, SIG_IGN);
    const FailingTarget targets[] = {
        {"FullDevice", [] { return ::open("/dev/full", O_WRONLY | O_CLOEXEC); }, ENOSPC},
        {"ReadOnly", [] { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }, EBADF},
        {"ReaderGone",
         [] {
             int ends[2];
             EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
             ::close(ends[0]);
             return ends[1];
         },
         EPIPE},
    };
    for (const FailingTarget& target : targets) {
        SCOPED_TRACE(target.name);
        const int fd = target.open();
        ASSERT_GE(fd, 0);
        {
            FdWriter writer(fd);
            writer.write("screen");
            try {
                writer.flush();
                ADD_FAILURE() << "the failed write was not told";
            } catch (const OutputFailure& failure) {
                EXPECT_EQ(failure.code().value(), target.error);
                EXPECT_EQ(failure.readerGone(), target.error == EPIPE);
            }
            EXPECT_TRUE(writer.failed());
            writer.write(std::string(100'000, 'x'));  // past the flush threshold
            EXPECT_NO_THROW(writer.flush());
        }  // nor does the destructor's flush throw
        ::close(fd);
    }
    ::signal(SIGPIPE, previousPipeAction);
}

}  // namespace
}  // namespace zarnobel
