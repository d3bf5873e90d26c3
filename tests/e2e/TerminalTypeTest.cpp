// What TERM names, through the real program: an entry that is no regular file holds up neither
// the start nor the keys, and a terminal type that cannot move its cursor is refused before the
// terminal is touched.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "TerminalHarness.h"

namespace zarnobel::e2e {
namespace {

namespace fs = std::filesystem;

struct EntryInTheWay {
    const char* name;
    std::function<void(const fs::path& file)> make;
};

void PrintTo(const EntryInTheWay& entry, std::ostream* out) {
    *out << entry.name;
}

class TerminfoEntryInTheWay : public testing::TestWithParam<EntryInTheWay> {};

// The entry of TERM under TERMINFO is a FIFO no one writes, or a link to the terminal itself,
// which would read the keys: the program starts, takes keys and ends as ever, with the
// sequences every ECMA-48 terminal knows.
TEST_P(TerminfoEntryInTheWay, HoldsUpNothing) {
    TerminalHarness harness;
    const fs::path folder = harness.homeDirectory() / "terminfo";
    fs::create_directories(folder / "x");
    GetParam().make(folder / "x" / "xterm-256color");
    harness.start({.environment = {{"TERMINFO", folder.string()}}});
    ASSERT_TRUE(harness.waitForText(23, 26, "Press any old key to continue:"));
    harness.send("\x03x");  // Ctrl-C is an ordinary key, and answers the title
    ASSERT_TRUE(harness.waitForText(16, 35, "Choose One:"));
    harness.send("6");
    EXPECT_EQ(harness.waitExit(), 0);
    EXPECT_EQ(harness.terminalSettingsChanges(), "");
    EXPECT_TRUE(harness.cursorVisible());
}

const EntryInTheWay entriesInTheWay[] = {
    {"Fifo", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
    {"LinkToTheTerminal", [](const fs::path& file) { fs::create_symlink("/dev/tty", file); }},
};

INSTANTIATE_TEST_SUITE_P(Terminal, TerminfoEntryInTheWay, testing::ValuesIn(entriesInTheWay),
                         [](const auto& entry) { return std::string(entry.param.name); });

// TERM=dumb, whose entry has no cursor addressing: one line on standard error, status 1, and the
// terminal's settings as they were; nothing of the screen is drawn.
TEST(TerminalType, WithoutCursorAddressingIsRefused) {
    TerminalHarness harness;
    harness.start({.environment = {{"TERM", "dumb"}}});
    EXPECT_EQ(harness.waitExit(), 1);
    EXPECT_EQ(harness.screenText().substr(0, harness.screenText().find('\n')),
              "zarnobel: cannot use the terminal TERM=dumb: it cannot move its cursor");
    EXPECT_EQ(harness.terminalSettingsChanges(), "");
}

}  // namespace
}  // namespace zarnobel::e2e
