// The terminal harness itself, driven by /bin/sh scripts whose output is known to the byte.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "TerminalHarness.h"
#include "TestFiles.h"

namespace zarnobel::e2e {
namespace {

using namespace std::string_literals;

// Runs the script with /bin/sh in place of the harness's usual program.
LaunchOptions shellScript(std::string script) {
    LaunchOptions options;
    options.program = "/bin/sh";
    options.arguments = {"-c", std::move(script)};
    return options;
}

// Writes the bytes exactly as given, then exits with the status.
LaunchOptions printing(std::string bytes, int exitStatus = 0) {
    // After -c and the script, the shell takes "sh" as $0 and the bytes as $1. As an argument to
    // '%s', percent signs and backslashes in them are printed as they are.
    LaunchOptions options = shellScript("printf '%s' \"$1\"; exit " + std::to_string(exitStatus));
    options.arguments.push_back("sh");
    options.arguments.push_back(std::move(bytes));
    return options;
}

// Prints one '#' in each of the sixteen CGA colours, and one '?' whose colour is in no palette
// entry.
TEST(TerminalHarness, ReadsTruecolourCellsAsCgaColours) {
    const std::uint32_t palette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                       0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                       0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    std::string bytes;
    for (std::uint32_t rgb : palette) {
        // Splits the value into decimal red, green and blue: 0xAA5500 becomes 170;85;0.
        bytes += "\x1b[38;2;" + std::to_string(rgb >> 16) + ";" + std::to_string((rgb >> 8) & 255) +
                 ";" + std::to_string(rgb & 255) + "m#";
    }
    bytes += "\x1b[38;2;170;85;1m?";  // one step off brown
    TerminalHarness harness;
    harness.start(printing(bytes));
    ASSERT_EQ(harness.waitExit(), 0);

    for (int cga = 0; cga < 16; ++cga) {
        const CellColor color = harness.cell(1, cga + 1).foreground;
        EXPECT_EQ(color.kind, CellColor::Kind::Rgb) << "column " << cga + 1;
        EXPECT_EQ(color.rgb, palette[cga]) << "column " << cga + 1;
        EXPECT_EQ(color.cga, cga) << "column " << cga + 1;
    }
    // The near miss must not be rounded to brown: a colour counts as CGA on an exact match.
    EXPECT_EQ(harness.cell(1, 17).foreground.cga, notCga);
}

TEST(TerminalHarness, ReadsAnsiCellsAsCgaColours) {
    // ANSI and CGA number the colours with red and blue exchanged: 31 is red, CGA 4, and 34 is
    // blue, CGA 1. The bright codes from 90 on follow the same order, plus 8.
    const std::pair<const char*, int> sgrToCga[] = {
        {"30", 0 /* black */},        {"31", 4 /* red */},
        {"32", 2 /* green */},        {"33", 6 /* brown */},
        {"34", 1 /* blue */},         {"35", 5 /* magenta */},
        {"36", 3 /* cyan */},         {"37", 7 /* light grey */},
        {"90", 8 /* dark grey */},    {"91", 12 /* light red */},
        {"92", 10 /* light green */}, {"93", 14 /* yellow */},
        {"94", 9 /* light blue */},   {"95", 13 /* light magenta */},
        {"96", 11 /* light cyan */},  {"97", 15 /* white */}};
    std::string bytes;
    for (const auto& [sgr, cga] : sgrToCga) {
        bytes += "\x1b["s + sgr + "m#";
    }
    TerminalHarness harness;
    harness.start(printing(bytes));
    ASSERT_EQ(harness.waitExit(), 0);

    int column = 1;
    for (const auto& [sgr, cga] : sgrToCga) {
        const CellColor color = harness.cell(1, column++).foreground;
        EXPECT_EQ(color.kind, CellColor::Kind::Indexed) << "SGR " << sgr;
        EXPECT_EQ(color.cga, cga) << "SGR " << sgr;
    }
}

TEST(TerminalHarness, ReadsGlyphsBlinkDefaultsCursorBellAndExitStatus) {
    TerminalHarness harness;
    // In order: a blinking frame character on blue, a reset, a plain N, the cursor hidden, two
    // bells, then an F at row 5, column 10. The exit status 7 differs from the default, so it must
    // have been passed through.
    harness.start(printing("\x1b[44;5m\u2554\x1b[0mN\x1b[?25l\a\a\x1b[5;10HF", 7));
    ASSERT_TRUE(harness.waitForText(1, 1, "\u2554N"));
    ASSERT_EQ(harness.waitExit(), 7);

    const ScreenCell frame = harness.cell(1, 1);
    EXPECT_EQ(frame.character, U'\u2554');
    EXPECT_EQ(frame.background.kind, CellColor::Kind::Indexed);
    EXPECT_EQ(frame.background.cga, 1);
    // The sequence sets no foreground, which has to read as the terminal's default and not as some
    // CGA colour.
    EXPECT_EQ(frame.foreground.kind, CellColor::Kind::Default);
    EXPECT_EQ(frame.foreground.cga, defaultColor);
    EXPECT_TRUE(frame.blink);
    const ScreenCell plain = harness.cell(1, 2);
    EXPECT_EQ(plain.background.cga, defaultColor);
    EXPECT_FALSE(plain.blink);
    EXPECT_EQ(harness.cell(1, 3).character, U' ');
    EXPECT_EQ(harness.cell(5, 10).character, U'F');
    // Writing the F moved the cursor one column on, from 10 to 11.
    EXPECT_EQ(harness.cursorPosition(), (ScreenPosition{5, 11}));
    EXPECT_FALSE(harness.cursorVisible());
    EXPECT_EQ(harness.bellCount(), 2);

    // From here positions count from the new origin: terminal row 5, column 10 becomes row 5 - 2 +
    // 1 = 4, column 10 - 2 + 1 = 9.
    harness.setGridOrigin({2, 2});
    EXPECT_EQ(harness.cell(4, 9).character, U'F');
    EXPECT_EQ(harness.cursorPosition(), (ScreenPosition{4, 10}));
}

TEST(TerminalHarness, ReportsTerminalSettingsLeftChanged) {
    TerminalHarness harness;
    // Raw mode changes both input and local flags, and nothing puts them back before the shell
    // exits.
    harness.start(shellScript("stty raw -echo"));
    ASSERT_EQ(harness.waitExit(), 0);

    const std::string changes = harness.terminalSettingsChanges();
    EXPECT_NE(changes.find("c_iflag"), std::string::npos) << changes;
    EXPECT_NE(changes.find("c_lflag"), std::string::npos) << changes;
}

TEST(TerminalHarness, FindsTerminalSettingsPutBack) {
    TerminalHarness harness;
    // stty -g prints the settings in a form stty itself can read back, so the last command
    // restores them.
    harness.start(shellScript("saved=$(stty -g); stty raw -echo; stty \"$saved\""));
    ASSERT_EQ(harness.waitExit(), 0);

    EXPECT_EQ(harness.terminalSettingsChanges(), "");
}

TEST(TerminalHarness, ResizeReachesTheProgramAsSigwinch) {
    TerminalHarness harness;
    // The trap is set before "ready" is printed, so a resize after that text cannot come too
    // early. It prints the new size, puts a Z in the new bottom right corner and exits with 3.
    // Echo is off so that the typed return leaves no trace on the screen.
    harness.start(shellScript(
        R"(stty -echo; trap 'stty size; printf "\033[30;100HZ"; exit 3' WINCH; echo ready; )"
        "while :; do read line; done"));
    ASSERT_TRUE(harness.waitForText(1, 1, "ready"));

    harness.resize({100, 30});
    harness.send("\r");  // for a shell that runs its trap only once the read is done
    ASSERT_EQ(harness.waitExit(), 3);
    // stty prints rows before columns, the other way round from the resize call.
    EXPECT_EQ(harness.textAt(2, 1, 7), "30 100 ");
    // This cell exists only if the harness's own screen grew along with the terminal.
    EXPECT_EQ(harness.cell(30, 100).character, U'Z');
}

TEST(TerminalHarness, SignalEndsTheProgramWith128PlusTheSignal) {
    TerminalHarness harness;
    harness.start(shellScript("echo ready; while :; do read line; done"));
    ASSERT_TRUE(harness.waitForText(1, 1, "ready"));
    // Shows that the later "not running" comes from the signal and not from a script that had
    // already ended.
    ASSERT_TRUE(harness.isRunning());

    harness.signal(SIGTERM);
    EXPECT_EQ(harness.waitExit(), 128 + SIGTERM);
    EXPECT_FALSE(harness.isRunning());
}

TEST(TerminalHarness, StartsInTheWorkDirectoryWithTheTestEnvironment) {
    TerminalHarness harness;
    // The s suffix keeps the zero byte, at which a plain C string would end; od then shows whether
    // all five bytes reached the file unchanged.
    harness.writeFile("data.bin", "a\r\n\0\x1a"s);
    // ${COLORTERM-unset} gives "unset" for a missing variable but nothing for an empty one, so the
    // two can be told apart.
    LaunchOptions options = shellScript(
        R"(printf '%s|%s|%s|%s|%s\n' "$TERM" "${COLORTERM-unset}" "$LANG" "$PROBE" "$HOME"; )"
        "pwd; od -An -tx1 data.bin");
    options.environment["PROBE"] = "set";
    options.unsetEnvironment = {"COLORTERM"};
    harness.start(options);
    ASSERT_EQ(harness.waitExit(), 0);

    const std::string expected =
        "xterm-256color|unset|C.UTF-8|set|" + harness.homeDirectory().string() + "\n" +
        std::filesystem::canonical(harness.workDirectory()).string() + "\n 61 0d 0a 00 1a\n";
    // Compares just the beginning, as the rest of the screen is blank.
    EXPECT_EQ(harness.screenText().substr(0, expected.size()), expected);
}

// Nothing of the test process's own environment reaches the program: only the harness's test
// environment, with folders of its own, and what the test adds.
TEST(TerminalHarness, GivesTheProgramItsOwnTestEnvironmentOnly) {
    ::setenv("DISPLAY", ":99", 1);
    ::setenv("PULSE_SERVER", "unix:/nowhere/native", 1);
    // Created while both variables are set, so they would show up in the program's environment if
    // it were inherited.
    TerminalHarness harness;
    LaunchOptions options = shellScript("env");
    options.size = {.columns = 250, .rows = 40};  // a line for each variable
    harness.start(options);
    ASSERT_EQ(harness.waitExit(), 0);
    ::unsetenv("DISPLAY");
    ::unsetenv("PULSE_SERVER");
    const std::string shown = harness.screenText();
    const test::TestEnvironment& environment = harness.environment();
    for (const auto& [name, value] : environment.variables()) {
        // With the line end included, a value that merely begins like the expected one does not
        // pass.
        EXPECT_NE(shown.find(name + "=" + value + "\n"), std::string::npos) << name;
    }
    // The search also finds longer names that end in DISPLAY, so none of those may be passed on
    // either.
    EXPECT_EQ(shown.find("DISPLAY="), std::string::npos);
    EXPECT_EQ(shown.find("PULSE_SERVER="), std::string::npos);
    EXPECT_EQ(environment.variables().at("XDG_RUNTIME_DIR"),
              environment.runtimeDirectory().string());
    EXPECT_EQ(contentsOf(harness.homeDirectory() / ".asoundrc"), test::nullSoundDevice);
}

}  // namespace
}  // namespace zarnobel::e2e
