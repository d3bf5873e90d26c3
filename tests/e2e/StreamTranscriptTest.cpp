// With standard input and output redirected, the program's texts go to standard output byte for
// byte: the title screen, the main menu with a rejected key, and the exit screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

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

// Control sequences in the recipes, piped on into a terminal, would act on it: every control code
// that the screen shows as a glyph goes out as that glyph, and no ESC byte at all.
struct HostileLine {
    const char* name;
    std::string_view line;
    std::string_view written;
};

TEST(StreamTranscript, ControlCodesInTheRecipesGoOutAsTheirGlyphs) {
    const HostileLine lines[] = {
        {"WindowTitle", "\x1b]0;owned\x07", "\u2190]0;owned\x07"},
        {"EraseScreen", "\x1b[2J", "\u2190[2J"},
        {"CursorReport", "\x1b[6n", "\u2190[6n"},
        {"Clipboard", "\x1b]52;c;aGk=\x1b\\", "\u2190]52;c;aGk=\u2190\\"},
        {"AlternateScreen", "\x1b[?1049h", "\u2190[?1049h"},
        {"BackspaceOverwrite", "safe\b\b\b\bevil", "safe\u25D8\u25D8\u25D8\u25D8evil"},
        {"ShiftOutAndIn", "\x0e\x0f", "\u266B\u263C"},
        {"Delete", "\x7f", "\u2302"},
        {"TabStaysATab", "a\tb", "a\tb"},
    };
    const TerminalHarness scratch;
    std::string recipes;
    for (const HostileLine& hostile : lines) {
        recipes += std::string(hostile.line) + "\r\n";
    }
    scratch.writeFile("recipe.lst", recipes);
    const StreamResult run = runInStreamMode(scratch.workDirectory(), "x3 6");
    ASSERT_EQ(run.exitStatus, 0);
    for (const HostileLine& hostile : lines) {
        EXPECT_NE(run.output.find("\r\n" + std::string(hostile.written) + "\r\n"),
                  std::string::npos)
            << hostile.name;
    }
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace zarnobel::e2e
