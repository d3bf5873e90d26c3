// --fit-terminal: a terminal without room for the screen and its frame is asked for 82 x 27 (or
// more where it is wider or taller), and given its own size back at every end, while it still has
// the size asked for; a terminal that refuses keeps the notice; without the option nothing is
// asked.
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>
#include <vector>

#include "TerminalHarness.h"

namespace zarnobel::e2e {

// Lets a failed comparison print a size as 82x27.
std::ostream& operator<<(std::ostream& out, const TerminalSize& size) {
    return out << size.columns << "x" << size.rows;
}

namespace {

constexpr std::string_view titleHeading = "Zarnobel By: Tobiwick";

enum class End { choiceSix, terminateSignal, fatalReport };

// One run: the terminal's first size, whether the option is given, whether the terminal obeys size
// requests, how the program is ended, and then the requests and exit status expected of it.
struct FitCase {
    const char* name;
    TerminalSize size;
    bool option;
    bool honoured;
    End end;
    std::vector<TerminalSize> requests;
    int exitStatus;
};

// The room asked for is the 80 x 25 grid with one cell of frame on each side, 82 x 27. A side that
// is already larger stays: 120 x 24 asks for 120 x 27. The second request, where there is one, is
// the first size again.
const FitCase fitCases[] = {
    {"GrownAndGivenBackAtTheNormalEnd",
     {80, 24},
     true,
     true,
     End::choiceSix,
     {{82, 27}, {80, 24}},
     0},
    {"GivenBackWhenASignalEndsIt",
     {80, 24},
     true,
     true,
     End::terminateSignal,
     {{82, 27}, {80, 24}},
     128 + SIGTERM},
    {"GivenBackAfterAFatalReport",
     {80, 24},
     true,
     true,
     End::fatalReport,
     {{82, 27}, {80, 24}},
     53},
    {"WiderKeepsItsWidth", {120, 24}, true, true, End::choiceSix, {{120, 27}, {120, 24}}, 0},
    {"RefusedKeepsTheNoticeAndAsksNothingBack",
     {80, 24},
     true,
     false,
     End::choiceSix,
     {{82, 27}},
     0},
    {"RoomEnoughAsksNothing", {82, 27}, true, true, End::choiceSix, {}, 0},
    {"WithoutTheOptionNothingIsAsked", {80, 24}, false, true, End::choiceSix, {}, 0},
};

class FitTerminal : public testing::TestWithParam<FitCase> {};

TEST_P(FitTerminal, AsksForRoomAndGivesTheSizeBack) {
    const FitCase& test = GetParam();
    TerminalHarness harness;
    // The fatal report is brought about by leaving out recipe.lst and then choosing 3 in the main
    // menu.
    if (test.end != End::fatalReport) {
        harness.writeFile("recipe.lst", "Pale Ale\r\n");
    }
    LaunchOptions options;
    options.size = test.size;
    if (test.option) {
        options.arguments = {"--fit-terminal"};
    }
    options.honourSizeRequests = test.honoured;
    harness.start(options);
    // The terminal really grows only if the option is given, the terminal obeys and a request is
    // expected at all.
    const bool grows = test.option && test.honoured && !test.requests.empty();
    if (grows || test.size.rows >= 27) {
        const TerminalSize room = grows ? test.requests.front() : test.size;
        // The grid stands centred: in 82 x 27 it starts at row 2, column 2; in 120 x 27 at row 2,
        // column (120 - 80) / 2 + 1 = 21.
        harness.setGridOrigin({(room.rows - 25) / 2 + 1, (room.columns - 80) / 2 + 1});
    } else {
        ASSERT_TRUE(harness.waitFor(
            [&] { return harness.screenText().find("at least 80 columns") != std::string::npos; },
            defaultTimeout, "the notice"));
        EXPECT_EQ(harness.size(), test.size) << "the notice stays where the terminal refuses";
        // The test itself now makes just enough room for the grid without a frame, so the run can
        // go on to the title screen.
        harness.resize({.columns = 80, .rows = 25});
    }
    ASSERT_TRUE(harness.waitForText(2, 19, titleHeading));
    harness.send("x");
    ASSERT_TRUE(harness.waitForText(16, 35, "Choose One:"));
    if (grows) {
        EXPECT_EQ(harness.size(), test.requests.front());
        // Cells count from 1 within the grid, so (0, 0) is the frame's corner just outside it.
        EXPECT_EQ(harness.cell(0, 0).background.cga, 9) << "the main menu's frame";
    }
    switch (test.end) {
        case End::choiceSix:
            harness.send("6");
            break;
        case End::terminateSignal:
            harness.signal(SIGTERM);
            break;
        case End::fatalReport:
            harness.send("3");
            ASSERT_TRUE(harness.waitFor(
                [&] { return harness.screenText().find("Hit any key") != std::string::npos; },
                defaultTimeout, "the fatal report"));
            // Keys typed before the report are dropped: a key until one is taken.
            for (int attempt = 0; attempt < 100 && harness.isRunning(); ++attempt) {
                harness.send("x");
                harness.readFor(std::chrono::milliseconds(100));
            }
            break;
    }
    // The exit comes first, since the request that gives the size back is made as the program
    // ends.
    EXPECT_EQ(harness.waitExit(), test.exitStatus);
    // The whole list is compared, so a repeated or additional request fails the test too.
    EXPECT_EQ(harness.sizeRequests(), test.requests);
    EXPECT_EQ(harness.terminalSettingsChanges(), "");
    EXPECT_TRUE(harness.cursorVisible());
}

INSTANTIATE_TEST_SUITE_P(Options, FitTerminal, testing::ValuesIn(fitCases),
                         [](const auto& type) { return std::string(type.param.name); });

}  // namespace
}  // namespace zarnobel::e2e
