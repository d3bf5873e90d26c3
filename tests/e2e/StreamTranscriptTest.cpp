// With standard input and output redirected, the program's texts go to standard output byte for
// byte: the title screen, the main menu with a rejected key, and the exit screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "StreamRun.h"
#include "TerminalHarness.h"

namespace zarnobel::e2e {
namespace {

std::string readTranscript(const char* name) {
    std::ifstream file(std::filesystem::path(ZARNOBEL_SOURCE_DIR) / "tests/e2e/transcripts" / name,
                       std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

TEST(StreamTranscript, TitleMenuRejectedKeysAndExitAreByteExact) {
    const TerminalHarness scratch;  // for its temporary working directory
    const StreamResult run = runInStreamMode(scratch.workDirectory(), "x9 6");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, readTranscript("title-menu-exit.txt"));
}

TEST(StreamTranscript, EndOfInputEndsTheProgramNormally) {
    const TerminalHarness scratch;
    const StreamResult run = runInStreamMode(scratch.workDirectory(), "x");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.output.find("Choose One: \r\n"), std::string::npos);
    EXPECT_EQ(run.output.find("Thank you"), std::string::npos);
}

}  // namespace
}  // namespace zarnobel::e2e
