// The shell's screens and prompts, run on a manual clock with scripted keys.
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "TestSession.h"
#include "TuneNotes.h"
#include "console/ProgramEnd.h"
#include "session/MainMenu.h"
#include "shell/Prompts.h"
#include "shell/TitleScreen.h"
#include "sound/TunePlayer.h"

namespace zarnobel {
namespace {

// One key string and the number keyValue must read from it. The name becomes the test's suffix
// through the generator given at the instantiation, so it has to be unique and hold only letters,
// digits or underscores.
struct KeyValueCase {
    std::string name;
    std::string key;
    int value;

    // GoogleTest finds this by argument-dependent lookup and prints the name in a failure, where
    // it would otherwise dump the object's raw bytes.
    friend void PrintTo(const KeyValueCase& testCase, std::ostream* out) { *out << testCase.name; }
};

class KeyValue : public testing::TestWithParam<KeyValueCase> {};

TEST_P(KeyValue, ReadsTheLeadingNumber) {
    EXPECT_EQ(keyValue(GetParam().key), GetParam().value);
}

// The cases fix the parsing rule: blanks, tabs and line feeds are skipped, a carriage return is
// not, and digits are read up to the first other character, so "42x" gives 42. With no leading
// number the result is 0, the same as for the key "0". Extended keys begin with a NUL, so their
// strings need the explicit length 2; without it they would be built empty.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyValue,
    testing::Values(KeyValueCase{"Digit1", "1", 1}, KeyValueCase{"Digit9", "9", 9},
                    KeyValueCase{"Digit0", "0", 0}, KeyValueCase{"Letter", "q", 0},
                    KeyValueCase{"Blank", " ", 0}, KeyValueCase{"Enter", "\r", 0},
                    KeyValueCase{"Escape", "\x1b", 0},
                    KeyValueCase{"ExtendedF1", std::string("\0;", 2), 0},
                    KeyValueCase{"ExtendedUp", std::string("\0H", 2), 0},
                    KeyValueCase{"BlanksTabsLineFeedsSkipped", " \t\n7", 7},
                    KeyValueCase{"CarriageReturnNotSkipped", "\r7", 0},
                    KeyValueCase{"LongestNumber", "42x", 42}, KeyValueCase{"Empty", "", 0}),
    caseName<KeyValueCase>);

// A player on a manual clock, keys from a script, and the screen they draw on.
struct ShellFixture : testing::Test {
    void useKeys(std::vector<std::optional<std::string>> script) {
        run.display.script(std::move(script));
    }

    // Has to stay the first member: the references below are bound to parts of it, and members are
    // initialised in the order they are declared. GoogleTest builds a new fixture for each test,
    // so clock, script and counters start afresh.
    TestSession run;
    ScriptedDisplay& keys = run.display;
    ManualClock& clock = run.clock;
    TextScreen& screen = run.screen();
    Console& console = run.console();
    Keyboard& keyboard = run.keyboard();
    TunePlayer& player = run.player();
};

// Both ends of the range are tried: 0 and 7 are rejected, 6 is accepted. Keys without a number
// read as 0 and fail the same way, which makes six rejections: 0, 7, q, the extended key, Enter
// and the blank. The empty entry is no key, so it costs a wait but neither a tune nor a redraw.
TEST_F(ShellFixture, ChoicePromptRejectsEveryKeyOutsideTheLimitWithErrorTune) {
    useKeys({"0", "7", "q", std::nullopt, std::string("\0H", 2), "\r", " ", "6"});
    int redraws = 0;
    EXPECT_EQ(choicePrompt(console, 6, [&] { ++redraws; }), 6);
    // A tune's last notes may still be due when the prompt returns; they must have started before
    // they are counted.
    clock.runUntilIdle();
    EXPECT_EQ(run.speaker.started(tuneNotes::errorTuneLast), 6);
    EXPECT_EQ(run.speaker.started(tuneNotes::acceptTuneLast), 1);
    EXPECT_EQ(keys.waits(), 1) << "an empty poll sleeps until a key may be there";
    EXPECT_EQ(redraws, 7) << "the prompt is drawn before the first poll and after each rejection";
}

TEST_F(ShellFixture, ChoicePromptReturnsWhileTheAcceptTuneTailSounds) {
    useKeys({"3"});
    EXPECT_EQ(choicePrompt(console, 5), 3);
    EXPECT_FALSE(player.silent());
    EXPECT_EQ(clock.runUntilIdle(), 59u) << "the last tick of B, its gap and the high C remain";
}

TEST_F(ShellFixture, WaitAnyKeyTakesOneKeyAndLeavesTheCursorBelowThePrompt) {
    // First a look that finds nothing, then an extended key, whose two bytes must count as one
    // key, then a key that has to be left for the next poll.
    useKeys({std::nullopt, std::string("\0;", 2), "5"});
    waitAnyKey(console);
    EXPECT_EQ(rowText(screen, 23, 26, 30), "Press any old key to continue:");
    EXPECT_EQ(screen.cell(23, 26).foreground, 15);
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(keyboard.pollKey(), "5") << "the key that ended the wait is not seen again";
}

// A run of text expected at a 1-based row and column. The text holds screen codes rather than
// Unicode, and the two colours apply to every cell of it.
struct CellCase {
    std::string name;
    int row;
    int column;
    std::string text;
    int foreground;
    int background;
};

// What the title screen shows while it waits for its key.
const std::vector<CellCase> titleCells = {
    {"FrameTopLeft", 1, 1, "\xd5\xcd", 13, 1},
    {"FrameTopRight", 1, 78, "\xcd\xb8", 13, 1},
    {"FrameDivider", 3, 1, "\xc6\xcd", 13, 1},
    {"FrameDividerEnd", 3, 79, "\xb5", 13, 1},
    {"FrameSides", 9, 79, "\xb3", 13, 1},
    {"FrameBottom", 15, 1, "\xd4\xcd", 13, 1},
    {"FrameBottomRight", 15, 79, "\xbe", 13, 1},
    {"Column80Empty", 2, 80, " ", 7, 0},
    {"Title", 2, 19, "Zarnobel By: ", 9, 0},
    {"Author", 2, 32, "Tobiwick", 7, 0},
    {"LeftStripOnBlack", 2, 3, "\xb0\xb1\xb2\xdb\xb2\xb1\xb0", 10, 0},
    {"RightStripOnBlack", 2, 71, "\xb0\xb1\xb2\xdb\xb2\xb1\xb0", 10, 0},
    {"WelcomeFirstLine", 4, 2, "Welcome to Zarnobel", 11, 0},
    {"WarningLine", 10, 2, "Please remember: in every state", 11, 0},
    {"Prompt", 23, 26, "Press any old key to continue:", 15, 0},
};

// What the main menu shows while it waits for the choice.
const std::vector<CellCase> menuCells = {
    {"Heading", 5, 36, "Main Menu", 13, 0},
    {"Underline", 6, 36, std::string(9, '\xc4'), 13, 0},
    {"FirstItem", 8, 20, "1) Review necessary supplies", 14, 0},
    {"LastItem", 13, 20, "6) Exit the program", 14, 0},
    {"Prompt", 16, 35, "Choose One: ", 14, 0},
    {"NothingBelow", 23, 26, "      ", 15, 0},
};

// Checks the codes as one string, then the colours cell by cell, as blanks with wrong colours
// would pass a comparison of text alone. The trace puts the case's name into each failure.
void expectCells(const TextScreen& screen, const std::vector<CellCase>& cells) {
    for (const auto& expected : cells) {
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(rowText(screen, expected.row, expected.column, expected.text.size()),
                  expected.text);
        for (std::size_t offset = 0; offset < expected.text.size(); ++offset) {
            const Cell& cell =
                screen.cell(expected.row, expected.column + static_cast<int>(offset));
            EXPECT_EQ(cell.foreground, expected.foreground);
            EXPECT_EQ(cell.background, expected.background);
        }
    }
}

TEST_F(ShellFixture, TitleScreenMainMenuAndExitScreenCellForCell) {
    useKeys({"x", "9", "6"});
    try {
        TitleScreen(console);
        MainMenu(console);
        FAIL() << "the exit screen ends the program";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitStatus, 0);
    }
    // Each snapshot is a copy made just before its key is handed over: [0] is the title as "x" is
    // taken, [1] the menu before the rejected "9", [2] the menu before "6". The assertion stops
    // the test here if one is missing, since the lines below index all three.
    ASSERT_EQ(keys.snapshots().size(), 3u);
    expectCells(keys.snapshots()[0], titleCells);
    expectCells(keys.snapshots()[1], menuCells);
    EXPECT_EQ(keys.snapshots()[1].border(), 9);
    // Compares the characters of all 25 rows, not their colours.
    for (int row = 1; row <= 25; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rowText(keys.snapshots()[2], row, 1, 80),
                  rowText(keys.snapshots()[1], row, 1, 80))
            << "a rejected key leaves the menu as drawn";
    }

    // The live screen is read here, not a snapshot: no key is taken after the "6", so the exit
    // screen appears in none of them.
    expectCells(screen, {{"BannerTitle", 2, 18, "Thank you for using Zarnobel!", 9, 1},
                         {"BannerLeftStrip", 2, 2, "\xb0\xb1\xb2\xdb", 10, 1},
                         {"BannerCorner", 1, 1, "\xc9\xcd", 13, 1},
                         {"BannerBottom", 3, 79, "\xbc", 13, 1},
                         {"BelowIsCleared", 4, 1, "    ", 0, 0}});
    EXPECT_EQ(screen.cell(2, 47).background, 0) << "the rest of row 2 keeps the cleared black";
    EXPECT_EQ(screen.border(), 0);
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorColumn(), 1);
    // Counted without running the clock on, so these notes must have started before ProgramEnd
    // arrived.
    EXPECT_EQ(run.speaker.started(tuneNotes::introTuneB), 3);
    EXPECT_EQ(run.speaker.started(tuneNotes::menuTuneLast), 1);
    EXPECT_EQ(run.speaker.started(tuneNotes::errorTuneLast), 1);
}

// After every section the main menu is drawn again and its tune sounds again.
TEST_F(ShellFixture, MenuTuneSoundsOnEveryReturnToTheMainMenu) {
    // Each "4" with its two blanks is one visit to a section and back. The menu is thus drawn once
    // at the start and once after each of two visits, 3 times in all, before "6" ends the program.
    useKeys({"4", " ", " ", "4", " ", " ", "6"});
    EXPECT_THROW(MainMenu(console), ProgramEnd);
    clock.runUntilIdle();
    EXPECT_EQ(run.speaker.started(tuneNotes::menuTuneLast), 3);
}

// A key that gives no key text is passed over, so the key typed after it answers the poll.
TEST_F(ShellFixture, PollKeyPassesOverKeysWithoutAText) {
    // An empty string is a key that came without a text, while the empty optional is a look that
    // finds no key. The first poll goes past both empty strings to "z"; the second meets the
    // optional and returns "". Without that last entry the script would be at its end, and the
    // poll would throw ProgramEnd instead.
    useKeys({"", "", "z", std::nullopt});
    EXPECT_EQ(keyboard.pollKey(), "z");
    EXPECT_EQ(keyboard.pollKey(), "");
}

}  // namespace
}  // namespace zarnobel
