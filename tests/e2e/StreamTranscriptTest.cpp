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

TEST(StreamTranscript, FatalErrorReportGoesToStandardOutputWithoutAKeyWait) {
    const TerminalHarness scratch;  // no recipe.lst in its working directory
    const StreamResult run = runInStreamMode(scratch.workDirectory(), "x3");
    EXPECT_EQ(run.exitStatus, 53);
    const std::string tail = run.output.substr(run.output.rfind("Choose One: \r\n") + 14);
    EXPECT_TRUE(tail.starts_with("\r\nFile not found in module ZARNOBEL at address ")) << tail;
    EXPECT_TRUE(tail.ends_with("\r\n")) << tail;
    EXPECT_EQ(tail.size(),
              std::string("\r\nFile not found in module ZARNOBEL at address 0000:0000\r\n").size());
    EXPECT_EQ(run.output.find("Hit any key"), std::string::npos);
}

}  // namespace
}  // namespace zarnobel::e2e
