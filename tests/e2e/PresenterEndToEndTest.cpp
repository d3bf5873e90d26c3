// The presenter through the real program under several terminal types: the measured session, each
// of its screens cell for cell, with only the sequences the type's terminfo entry gives; and the
// notice of a window too small for the screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "EmulatedTerminal.h"
#include "MadeLocales.h"
#include "SessionScreens.h"
#include "TerminalHarness.h"
#include "console/Cp437.h"
#include "terminal/PenCodes.h"
#include "terminal/TerminfoCapabilities.h"

namespace zarnobel::e2e {
namespace {

// The screen at each key prompt of the session and the last one, as the program's own screens
// draw them in process, with the program's shipped recipe.lst.
std::vector<TextScreen> expectedScreens(const std::vector<std::string>& keys) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(ZARNOBEL_SOURCE_DIR) / "data");
    std::vector<TextScreen> screens = promptScreens(keys);
    std::filesystem::current_path(before);
    return screens;
}

// The first cell the terminal shows otherwise than the screen has it, up to a row; empty when
// none. In the user's sixteen colours a bright foreground on its own dark colour shows bright
// white.
std::string mismatch(const TerminalHarness& harness, const TextScreen& screen,
                     int lastRow = TextScreen::rows,
                     PenForm form = {.depth = ColorDepth::trueColor}) {
    for (int row = 1; row <= lastRow; ++row) {
        for (int column = 1; column <= TextScreen::columns; ++column) {
            Cell wanted = screen.cell(row, column);
            wanted.foreground = shownPen({static_cast<std::int8_t>(wanted.foreground),
                                          static_cast<std::int8_t>(wanted.background)},
                                         form)
                                    .foreground;
            const ScreenCell shown = harness.cell(row, column);
            const bool blank =
                (wanted.code == 0 || wanted.code == 32 || wanted.code == 255) && !wanted.blink;
            const bool same = blank ? shown.character == U' ' && !shown.blink &&
                                          shown.background.cga == wanted.background
                                    : shown.character == cp437ToUnicode(wanted.code) &&
                                          shown.foreground.cga == wanted.foreground &&
                                          shown.background.cga == wanted.background &&
                                          shown.blink == wanted.blink;
            if (!same) {
                return "cell " + std::to_string(row) + "," + std::to_string(column);
            }
        }
    }
    return "";
}

struct TerminalType {
    const char* name;
    const char* term;
    bool trueColor;
    // The variable a terminal multiplexer around the program sets (TMUX, STY), or none.
    const char* multiplexer = nullptr;
    // The user's own sixteen colours, outside the Linux console.
    bool userPalette = false;
};

class SessionUnderTerminalType : public testing::TestWithParam<TerminalType> {};

TEST_P(SessionUnderTerminalType, EveryScreenCellForCell) {
    const TerminalType& type = GetParam();
    const std::vector<TextScreen> screens = expectedScreens(measuredSession);
    ASSERT_EQ(screens.size(), measuredSession.size() + 1);
    TerminalHarness harness;
    std::ifstream shipped(std::filesystem::path(ZARNOBEL_SOURCE_DIR) / "data" / "recipe.lst",
                          std::ios::binary);
    harness.writeFile("recipe.lst", std::string(std::istreambuf_iterator<char>(shipped), {}));
    LaunchOptions options;
    options.environment["TERM"] = type.term;
    options.unsetEnvironment = {"TMUX", "STY"};
    if (!type.trueColor) {
        options.unsetEnvironment.push_back("COLORTERM");
    }
    if (type.multiplexer != nullptr) {
        std::erase(options.unsetEnvironment, type.multiplexer);
        options.environment[type.multiplexer] = "/tmp/multiplexer,1,0";
    }
    harness.start(options);
    const PenForm form{.depth = type.userPalette ? ColorDepth::ansi16 : ColorDepth::trueColor};
    for (std::size_t step = 0; step + 1 < screens.size(); ++step) {
        const auto shown = [&] { return mismatch(harness, screens[step], TextScreen::rows, form); };
        ASSERT_TRUE(harness.waitFor([&] { return shown() == ""; }, defaultTimeout,
                                    "screen " + std::to_string(step)))
            << shown();
        harness.send(measuredSession[step]);
    }
    EXPECT_EQ(harness.waitExit(), 0);
    // The shell prompt takes the last row, which the program never writes.
    EXPECT_EQ(mismatch(harness, screens.back(), TextScreen::rows - 1, form), "");
    // Raw mode turns the output's post-processing off; inside tmux or screen REP takes only a
    // single byte.
    TerminalCapabilities capabilities = readTerminalCapabilities(type.term);
    capabilities.lineFeedKeepsColumn = true;
    capabilities.repeatAnyGlyph = type.multiplexer == nullptr;
    EXPECT_EQ(unsupportedSequence(harness.output(), capabilities), "");
    EXPECT_EQ(harness.output().find("\r\r\n"), std::string::npos)
        << "every line feed doubles its carriage return on the way";
}

INSTANTIATE_TEST_SUITE_P(
    Presenter, SessionUnderTerminalType,
    testing::Values(TerminalType{"xterm256TrueColor", "xterm-256color", true},
                    TerminalType{"xterm256", "xterm-256color", false},
                    TerminalType{"screen", "screen", false, nullptr, true},
                    TerminalType{"linux", "linux", false},
                    TerminalType{"xterm256InsideTmux", "xterm-256color", false, "TMUX"},
                    TerminalType{"xterm256InsideScreen", "xterm-256color", true, "STY"},
                    TerminalType{"unknown", "zarnobel-unknown-terminal", true}),
    [](const auto& type) { return std::string(type.param.name); });

// A resize draws the framed screen anew in the middle of the new window and clears where the old
// frame stood: from 100 x 30 (frame at row 2, column 10) to 120 x 40 (frame at row 7, column 20).
TEST(PresenterEndToEnd, ResizeKeepsTheScreenCentred) {
    TerminalHarness harness;
    LaunchOptions options;
    options.size = {.columns = 100, .rows = 30};
    options.gridOrigin = {3, 11};
    harness.start(options);
    ASSERT_TRUE(harness.waitForText(23, 26, "Press any old key to continue:"));
    harness.send("x");
    ASSERT_TRUE(harness.waitForText(16, 35, "Choose One:"));
    harness.resize({.columns = 120, .rows = 40});
    harness.setGridOrigin({8, 21});
    ASSERT_TRUE(harness.waitFor([&] { return harness.cell(0, 0).background.cga == 9; },
                                defaultTimeout, "the frame at its new place"));
    EXPECT_TRUE(harness.waitForText(16, 35, "Choose One:"));
    EXPECT_EQ(harness.textAt(5, 36, 9), "Main Menu");
    EXPECT_EQ(harness.cell(26, 81).background.cga, 9);
    harness.setGridOrigin({1, 1});
    for (const auto& [row, column] : {std::pair{2, 10}, {2, 91}, {28, 10}, {39, 60}, {7, 19}}) {
        EXPECT_EQ(harness.cell(row, column).background.cga, 0)
            << "black outside the frame at " << row << "," << column;
        EXPECT_EQ(harness.cell(row, column).character, U' ');
    }
    harness.send("6");
    EXPECT_EQ(harness.waitExit(), 0);
}

// A terminal that says it has 65535 x 65535 cells, at the main menu and in a recipe listing:
// the program draws in the middle of it, holding no copy of its cells, and comes back whole at
// 80 x 25; the end is the normal one.
TEST(PresenterEndToEnd, HugeTerminalSizeIsDrawnAndLeft) {
    TerminalHarness harness;
    harness.start();
    ASSERT_TRUE(harness.waitForText(23, 26, "Press any old key to continue:"));
    harness.send("x");
    ASSERT_TRUE(harness.waitForText(16, 35, "Choose One:"));
    for (const TerminalSize huge : {TerminalSize{.columns = 65535, .rows = 65535},
                                    TerminalSize{.columns = 65535, .rows = 24}}) {
        harness.reportSize(huge);
        // The emulator, at 80 x 25, sees the window cleared for the new size.
        ASSERT_TRUE(harness.waitFor([&] { return harness.textAt(5, 36, 9) != "Main Menu"; },
                                    defaultTimeout, "the screen drawn for the huge size"));
        ASSERT_TRUE(harness.isRunning());
        harness.resize({.columns = 80, .rows = 25});
        ASSERT_TRUE(harness.waitFor(
            [&] {
                return harness.textAt(5, 36, 9) == "Main Menu" &&
                       harness.textAt(16, 35, 11) == "Choose One:";
            },
            defaultTimeout, "the main menu again"));
    }
    harness.send("6");
    EXPECT_EQ(harness.waitExit(), 0);
    EXPECT_EQ(harness.terminalSettingsChanges(), "");
}

struct NoticeWindow {
    const char* name;
    TerminalSize size;
    // Each line of the notice where it must stand; every other cell stays blank.
    std::vector<std::pair<ScreenPosition, std::string>> lines;
};

class SmallWindowNotice : public testing::TestWithParam<NoticeWindow> {};

TEST_P(SmallWindowNotice, WrappedAtWordsAndCentred) {
    const NoticeWindow& window = GetParam();
    TerminalHarness harness;
    LaunchOptions options;
    options.size = window.size;
    harness.start(options);
    std::string expected(static_cast<std::size_t>(window.size.rows), '\n');
    std::vector<std::string> rows(static_cast<std::size_t>(window.size.rows));
    for (const auto& [position, text] : window.lines) {
        rows[static_cast<std::size_t>(position.row - 1)] =
            std::string(static_cast<std::size_t>(position.column - 1), ' ') + text;
    }
    expected.clear();
    for (const std::string& row : rows) {
        expected += row + '\n';
    }
    EXPECT_TRUE(harness.waitFor([&] { return harness.screenText() == expected; }, defaultTimeout,
                                "the notice"))
        << expected;
    harness.resize({.columns = 80, .rows = 25});
    EXPECT_TRUE(harness.waitForText(23, 26, "Press any old key to continue:"));
    harness.send("x6");
    EXPECT_EQ(harness.waitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Presenter, SmallWindowNotice,
    testing::Values(
        NoticeWindow{"SeventyNineByTwentyFive",
                     {79, 25},
                     {{{12, 2},
                       "Zarnobel needs a terminal of at least 80 columns and 25 rows. Please "
                       "enlarge"},
                      {{13, 34}, "this window."}}},
        NoticeWindow{"FortyByTen",
                     {40, 10},
                     {{{4, 1}, "Zarnobel needs a terminal of at least 80"},
                      {{5, 1}, "columns and 25 rows. Please enlarge this"},
                      {{6, 17}, "window."}}},
        NoticeWindow{"TenByThree", {10, 3}, {{{1, 3}, "80\u00D725"}, {{2, 3}, "needed"}}},
        NoticeWindow{"FourByTwo", {4, 2}, {}}),
    [](const auto& window) { return std::string(window.param.name); });

// Locales that a fresh system may lack, made once for the run into a folder of its own (LOCPATH)
// from the locale sources of Debian's locales package.
struct LocaleRun {
    const char* name;
    const char* lang;
    bool made;  // one of MadeLocales'
    bool utf8;
    const char* notice;  // the small-window notice's first line as written
};

class SessionInLocale : public testing::TestWithParam<LocaleRun> {};

bool hasC1Byte(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char byte) {
        const auto value = static_cast<unsigned char>(byte);
        return value >= 0x80 && value < 0xA0;
    });
}

// The glyphs written in each locale: UTF-8 where it is UTF-8, CJK ones included; elsewhere the
// frames in xterm's alternate character set, the notice's multiplication sign as the locale has
// it, and no byte a terminal takes as a C1 control.
TEST_P(SessionInLocale, GlyphsAsTheLocaleHasThem) {
    const LocaleRun& run = GetParam();
    LaunchOptions options;
    options.environment["LANG"] = run.lang;
    if (run.made) {
        ASSERT_TRUE(madeLocales().has(run.lang))
            << "localedef could not make " << run.lang << " (the locales package is needed)";
        options.environment["LOCPATH"] = madeLocales().folder().string();
    }
    options.size = {.columns = 10, .rows = 3};
    TerminalHarness harness;
    harness.start(options);
    ASSERT_TRUE(harness.waitForText(2, 3, "needed"));
    harness.resize({.columns = 80, .rows = 25});
    ASSERT_TRUE(harness.waitForText(23, 26, "Press any old key to continue:"));
    harness.send("x6");
    EXPECT_EQ(harness.waitExit(), 0);
    const std::string& bytes = harness.output();
    EXPECT_NE(bytes.find(run.notice), std::string::npos);
    const std::string doubleRule = "\u2550";
    if (run.utf8) {
        EXPECT_NE(bytes.find(doubleRule), std::string::npos);
        EXPECT_EQ(bytes.find("\x1b(0"), std::string::npos);
        return;
    }
    EXPECT_FALSE(hasC1Byte(bytes));
    EXPECT_EQ(bytes.find(doubleRule), std::string::npos);
    EXPECT_NE(bytes.find("\x1b(0q"), std::string::npos) << "the double rule as a line";
}

// After the first screen the program asks where a glyph of ambiguous width left the cursor. A
// terminal that draws such glyphs wide (a CJK setting) would wrap every frame: there the screen
// is drawn again with narrow glyphs. A terminal that never answers is drawn as any other.
struct WidthAnswer {
    const char* name;
    std::function<std::string(std::string_view)> replies;
    std::string frame;  // the title's first three cells
};

// libvterm draws narrow; the wide terminal's answer has the cursor one column further.
std::string answerWide(std::string_view reply) {
    std::cmatch match;
    const std::string text(reply);
    if (!std::regex_match(text.c_str(), match, std::regex("\x1b\\[([0-9]+);([0-9]+)R"))) {
        return text;
    }
    return "\x1b[" + match[1].str() + ";" + std::to_string(std::stoi(match[2].str()) + 1) + "R";
}

class AmbiguousWidth : public testing::TestWithParam<WidthAnswer> {};

TEST_P(AmbiguousWidth, ScreenFitsAsTheTerminalDrawsIt) {
    LaunchOptions options;
    options.replies = GetParam().replies;
    TerminalHarness harness;
    harness.start(options);
    ASSERT_TRUE(harness.waitForText(2, 19, "Zarnobel By: "));
    ASSERT_TRUE(harness.waitFor([&] { return harness.textAt(1, 1, 3) == GetParam().frame; },
                                defaultTimeout, GetParam().name));
    harness.send("x");
    ASSERT_TRUE(harness.waitForText(5, 36, "Main Menu"));
    harness.send("6");
    EXPECT_EQ(harness.waitExit(), 0);
    EXPECT_EQ(harness.output().find("\x1b[6n"), harness.output().rfind("\x1b[6n")) << "asked once";
}

INSTANTIATE_TEST_SUITE_P(Presenter, AmbiguousWidth,
                         testing::Values(WidthAnswer{"Narrow", {}, "\u2552\u2550\u2550"},
                                         WidthAnswer{"Wide", answerWide, "+=="},
                                         WidthAnswer{"NoAnswer",
                                                     [](std::string_view reply) {
                                                         return reply.find('R') ==
                                                                        std::string_view::npos
                                                                    ? std::string(reply)
                                                                    : std::string();
                                                     },
                                                     "\u2552\u2550\u2550"}),
                         [](const auto& run) { return std::string(run.param.name); });

// The answer never reaches the keys, even when it comes late: as a key it would be Shift-F3, which
// turns a page. Held back here until a page waits for a key, then sent with x and 4: as keys the
// three would turn the page, go to the menu and open the beer styles again, where 6 turns a page;
// without the answer x and 4 go back to the menu, where 6 ends the program.
TEST(AmbiguousWidthAnswer, IsNoKey) {
    std::string answer;
    LaunchOptions options;
    options.replies = [&answer](std::string_view reply) {
        if (reply.ends_with('R')) {
            answer = reply;
            return std::string();
        }
        return std::string(reply);
    };
    TerminalHarness harness;
    harness.start(options);
    ASSERT_TRUE(harness.waitForText(2, 19, "Zarnobel By: "));
    harness.send("x");
    ASSERT_TRUE(harness.waitForText(5, 36, "Main Menu"));
    harness.send("4");
    ASSERT_TRUE(harness.waitForText(9, 1, "Ales"));
    ASSERT_FALSE(answer.empty());
    harness.send(answer + "x4");
    ASSERT_TRUE(harness.waitForText(5, 36, "Main Menu"));
    harness.send("6");
    EXPECT_EQ(harness.waitExit(), 0);
}

// In an 8-bit locale the terminal sends a typed character as one byte of the locale's set, which
// is a key at once (read as UTF-8 it was the start of a character, and then no key at all).
TEST(KeysInLocale, Latin1CharacterIsAKey) {
    ASSERT_TRUE(madeLocales().has("en_US.ISO-8859-1"));
    LaunchOptions options;
    options.environment["LANG"] = "en_US.ISO-8859-1";
    options.environment["LOCPATH"] = madeLocales().folder().string();
    TerminalHarness harness;
    harness.start(options);
    ASSERT_TRUE(harness.waitForText(2, 19, "Zarnobel By: "));
    harness.send("\xE9");
    ASSERT_TRUE(harness.waitForText(5, 36, "Main Menu"));
    harness.send("6");
    EXPECT_EQ(harness.waitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Presenter, SessionInLocale,
    testing::Values(LocaleRun{"Utf8", "C.UTF-8", false, true, "80\u00D725"},
                    LocaleRun{"C", "C", false, false, "80x25"},
                    LocaleRun{"Latin1", "en_US.ISO-8859-1", true, false,
                              "80\xD7"
                              "25"},
                    LocaleRun{"CjkUtf8", "ja_JP.UTF-8", true, true, "80\u00D725"},
                    // Named but not installed: UTF-8 where the name says so.
                    LocaleRun{"Utf8NotInstalled", "zz_ZZ.UTF-8", false, true, "80\u00D725"},
                    LocaleRun{"Latin1NotInstalled", "zz_ZZ.ISO-8859-1", false, false, "80x25"}),
    [](const auto& run) { return std::string(run.param.name); });

}  // namespace
}  // namespace zarnobel::e2e
