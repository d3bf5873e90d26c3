// The presenter writes only what looks different, in the fewest bytes it can find with the
// sequences the terminal has, and what it writes makes a terminal emulator show the grid exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "CaseName.h"
#include "EmulatedTerminal.h"
#include "SessionScreens.h"
#include "console/BoxGlyphs.h"
#include "console/Cp437.h"
#include "console/TextScreen.h"
#include "terminal/SmallTerminalNotice.h"
#include "terminal/TerminalPresenter.h"
#include "terminal/TerminalProfile.h"
#include "terminal/TerminfoCapabilities.h"

extern "C" {
#include <unibilium.h>
}

namespace zarnobel {
namespace {

class CollectingOutput : public TextOutput {
  public:
    void write(std::string_view bytes) override { text += bytes; }
    std::string take() { return std::exchange(text, {}); }
    std::string text;
};

// The capability sets of the terminals the presenter meets, as their terminfo entries give them.
constexpr TerminalCapabilities everything{
    .eraseLine = true,
    .eraseDisplay = true,
    .eraseCharacters = true,
    .repeatCharacter = true,
    .backgroundErase = true,
    .columnAddress = true,
    .rowAddress = true,
    .cursorForward = true,
    .deferredWrap = true,
    .insertCharacter = true,
};
constexpr TerminalCapabilities noBackgroundErase{
    .eraseLine = true,
    .eraseDisplay = true,
    .columnAddress = true,
    .rowAddress = true,
    .cursorForward = true,
    .deferredWrap = true,
    .insertCharacter = true,
};
// The Linux console's, which shows bright foregrounds as bold.
constexpr TerminalCapabilities eraseWithoutRepeat{
    .eraseLine = true,
    .eraseDisplay = true,
    .eraseCharacters = true,
    .backgroundErase = true,
    .columnAddress = true,
    .rowAddress = true,
    .cursorForward = true,
    .deferredWrap = true,
    .insertCharacter = true,
    .brightIsBold = true,
};

// xterm's outside a terminal multiplexer, its output's post-processing off.
constexpr TerminalCapabilities repeatAnyGlyph{
    .eraseLine = true,
    .eraseDisplay = true,
    .eraseCharacters = true,
    .repeatCharacter = true,
    .repeatAnyGlyph = true,
    .backgroundErase = true,
    .columnAddress = true,
    .rowAddress = true,
    .cursorForward = true,
    .deferredWrap = true,
    .insertCharacter = true,
    .lineFeedKeepsColumn = true,
};

// An entry with am but not xenl (ansi): a write in the bottom-right cell would scroll.
constexpr TerminalCapabilities lastCellScrolls{
    .eraseLine = true,
    .eraseDisplay = true,
    .eraseCharacters = true,
    .repeatCharacter = true,
    .columnAddress = true,
    .rowAddress = true,
    .cursorForward = true,
    .lastCellScrolls = true,
    .insertCharacter = true,
};

struct NamedCapabilities {
    const char* name;
    TerminalCapabilities capabilities;
};
constexpr NamedCapabilities capabilitySets[] = {
    {"xterm", everything},       {"screen", noBackgroundErase}, {"linux", eraseWithoutRepeat},
    {"unknown", ecma48Terminal}, {"ansi", lastCellScrolls},     {"xtermRaw", repeatAnyGlyph},
};

TEST(TerminfoCapabilities, ReadFromTheEntryOrTheEcma48Floor) {
    EXPECT_EQ(readTerminalCapabilities("xterm-256color"), everything);
    EXPECT_EQ(readTerminalCapabilities("screen"), noBackgroundErase);
    EXPECT_EQ(readTerminalCapabilities("linux"), eraseWithoutRepeat);
    EXPECT_EQ(readTerminalCapabilities("ansi"), lastCellScrolls);
    EXPECT_EQ(readTerminalCapabilities("no-such-terminal-zz"), ecma48Terminal);
    EXPECT_EQ(readTerminalCapabilities(""), ecma48Terminal);
    EXPECT_EQ(readTerminalCapabilities(nullptr), ecma48Terminal);
}

struct EntryDeleter {
    void operator()(unibi_term* entry) const { unibi_destroy(entry); }
};

// Entries whose strings differ in form from what the presenter writes: the capability is not
// used, however close the string comes.
TEST(TerminfoCapabilities, OnlyTheFormThePresenterWritesCounts) {
    const std::unique_ptr<unibi_term, EntryDeleter> entry(unibi_dummy());
    unibi_term* e = entry.get();
    unibi_set_num(e, unibi_max_colors, 8);
    unibi_set_bool(e, unibi_back_color_erase, 1);
    unibi_set_bool(e, unibi_auto_right_margin, 1);
    unibi_set_bool(e, unibi_eat_newline_glitch, 1);
    unibi_set_str(e, unibi_repeat_char, "%p1%c\x1b[%p2%{1}%-%db");
    unibi_set_str(e, unibi_insert_character, "\x1b[@");
    const TerminalCapabilities full = capabilitiesOfEntry(e);
    EXPECT_TRUE(full.repeatCharacter && full.backgroundErase && full.deferredWrap);
    EXPECT_TRUE(full.insertCharacter && !full.lastCellScrolls);
    EXPECT_FALSE(full.eraseLine || full.eraseCharacters) << "absent strings";

    // The count as the whole number of characters, not the copies after the first one.
    unibi_set_str(e, unibi_repeat_char, "%p1%c\x1b[%p2%db");
    EXPECT_FALSE(capabilitiesOfEntry(e).repeatCharacter);
    unibi_set_str(e, unibi_repeat_char, "%p1%c\x1b[%p2%{2}%-%db");
    EXPECT_FALSE(capabilitiesOfEntry(e).repeatCharacter);
    unibi_set_str(e, unibi_clr_eol, "\x1b[K$<3>");
    EXPECT_FALSE(capabilitiesOfEntry(e).eraseLine) << "padding is not the bare form";
    unibi_set_num(e, unibi_max_colors, -1);
    EXPECT_FALSE(capabilitiesOfEntry(e).backgroundErase) << "no colours";

    unibi_set_bool(e, unibi_eat_newline_glitch, 0);
    EXPECT_TRUE(capabilitiesOfEntry(e).lastCellScrolls) << "am without xenl";
    EXPECT_FALSE(capabilitiesOfEntry(e).deferredWrap);
    unibi_set_bool(e, unibi_auto_right_margin, 0);
    EXPECT_FALSE(capabilitiesOfEntry(e).lastCellScrolls) << "no automatic margin";
    EXPECT_FALSE(capabilitiesOfEntry(e).deferredWrap);
}

// The colour depth from the terminal type's entry and COLORTERM, seen in the colours a terminal
// emulator holds for every foreground on every background.
struct DepthCase {
    const char* name;
    const char* terminalType;  // an installed entry, or nullptr for one made of the two below
    int colors;
    const char* flag;  // an extended boolean of the made entry, set to flagValue
    bool flagValue;
    const char* colorTerm;
    ColorForm form;
};

const DepthCase depthCases[] = {
    {"Xterm256", "xterm-256color", 0, nullptr, false, "", ColorForm::palette256},
    {"Xterm256TrueColor", "xterm-256color", 0, nullptr, false, "truecolor", ColorForm::rgb},
    {"Xterm256RxvtXpm", "xterm-256color", 0, nullptr, false, "rxvt-xpm", ColorForm::palette256},
    {"XtermEightColours", "xterm", 0, nullptr, false, "", ColorForm::ansi16},
    {"Xterm24bit", "xterm", 0, nullptr, false, "24bit", ColorForm::rgb},
    {"LinuxConsole", "linux", 0, nullptr, false, "", ColorForm::ansi16},
    {"NoEntry", "zarnobel-unknown-terminal", 0, nullptr, false, "", ColorForm::ansi16},
    {"NoEntryTrueColor", "zarnobel-unknown-terminal", 0, nullptr, false, "truecolor",
     ColorForm::rgb},
    {"DirectColourFlag", nullptr, 8, "RGB", true, "", ColorForm::rgb},
    {"TmuxTrueColourFlag", nullptr, 256, "Tc", true, "", ColorForm::rgb},
    {"FlagSetOff", nullptr, 256, "RGB", false, "", ColorForm::palette256},
    {"SixteenColours", nullptr, 16, nullptr, false, "", ColorForm::ansi16},
    // urxvt's own entry: its 88-colour cube, each colour the nearest of the sixteen.
    {"EightyEightColours", nullptr, 88, nullptr, false, "", ColorForm::palette256},
};

class ColorDepthTable : public testing::TestWithParam<DepthCase> {};

TEST_P(ColorDepthTable, PenTakesTheDepthOfTheEntryAndColorTerm) {
    const DepthCase& test = GetParam();
    std::unique_ptr<unibi_term, EntryDeleter> entry(
        test.terminalType != nullptr ? unibi_from_term(test.terminalType) : unibi_dummy());
    if (test.terminalType == nullptr) {
        unibi_set_num(entry.get(), unibi_max_colors, test.colors);
        if (test.flag != nullptr) {
            unibi_add_ext_bool(entry.get(), test.flag, test.flagValue ? 1 : 0);
        }
    }
    const TerminalProfile profile = profileOf({.colorTerm = test.colorTerm}, entry.get());
    CollectingOutput output;
    TerminalPresenter presenter(output, profile);
    TextScreen screen;
    for (int foreground = 0; foreground < 16; ++foreground) {
        for (int background = 0; background < 8; ++background) {
            screen.setColors(Color{foreground}, Color{background});
            screen.locate(1 + foreground, 1 + background);
            screen.print("x");
        }
    }
    presenter.present(screen);
    EmulatedTerminal terminal(TextScreen::rows, TextScreen::columns,
                              {profile.depth, profile.capabilities.brightIsBold});
    terminal.feed(output.text);
    EXPECT_EQ(terminal.gridMismatch(screen), "");
    for (int foreground = 0; foreground < 16; ++foreground) {
        for (int background = 0; background < 8; ++background) {
            const auto forms = terminal.colorForms(1 + foreground, 1 + background);
            ASSERT_EQ(forms.first, test.form) << foreground << " on " << background;
            ASSERT_EQ(forms.second, test.form) << foreground << " on " << background;
        }
    }
    EXPECT_EQ(unsupportedSequence(output.text, profile.capabilities), "");
}

INSTANTIATE_TEST_SUITE_P(Presenter, ColorDepthTable, testing::ValuesIn(depthCases),
                         caseName<DepthCase>);

// What the environment adds to the entry: REP of any glyph outside tmux and screen only, and the
// line feed as a motion where the output's post-processing is off.
TEST(TerminalProfile, EnvironmentAddsToTheEntry) {
    const TerminalProfile outside = profileOf({.terminalType = "xterm-256color"});
    EXPECT_TRUE(outside.capabilities.repeatAnyGlyph);
    EXPECT_FALSE(outside.capabilities.lineFeedKeepsColumn);
    const TerminalProfile inside =
        profileOf({.terminalType = "xterm-256color", .insideMultiplexer = true});
    EXPECT_TRUE(inside.capabilities.repeatCharacter);
    EXPECT_FALSE(inside.capabilities.repeatAnyGlyph);
    EXPECT_FALSE(profileOf({.terminalType = "screen"}).capabilities.repeatAnyGlyph) << "no rep";
    EXPECT_TRUE(profileOf({.terminalType = "linux", .lineFeedKeepsColumn = true})
                    .capabilities.lineFeedKeepsColumn);
    EXPECT_TRUE(profileOf({.terminalType = "xterm-256color"}).glyphs.utf8());
}

using Draw = std::function<void(TextScreen&)>;

struct PresentCase {
    const char* name;
    Draw before;
    Draw after;
    TerminalCapabilities capabilities;
    ColorDepth depth;
    std::size_t maxBytes;  // of the change from before to after
};

void rowOfText(TextScreen& screen, int row, int foreground, std::string_view text) {
    screen.setColors(Color{foreground}, Color{0});
    screen.locate(row, 1);
    screen.print(text);
}

const Draw nothing = [](TextScreen&) {};
// A page as the program draws one: a clear in 7 on 0, a heading, text and a prompt.
const Draw page = [](TextScreen& screen) {
    screen.setColors(Color{7}, Color{0});
    screen.clear();
    screen.setColors(Color{14}, Color{0});
    screen.locate(2, 30);
    screen.print("Malts and extracts");
    screen.setColors(Color{7}, Color{0});
    for (int row = 4; row <= 20; ++row) {
        screen.locate(row, 1);
        screen.print("Pale malt extract gives a light body and a clean taste to the beer.");
    }
    screen.setColors(Color{15}, Color{0});
    screen.locate(23, 26);
    screen.print("Press any old key to continue:");
};
const Draw menu = [](TextScreen& screen) {
    screen.setColors(Color{7}, Color{0});
    screen.clear();
    screen.setColors(Color{13}, Color{0}, Color{9});
    screen.locate(5, 36);
    screen.print("Main Menu");
    screen.setColors(Color{14}, Color{0});
    for (int row = 8; row <= 13; ++row) {
        screen.locate(row, 20);
        screen.print("1) Review necessary supplies");
    }
};
const Draw blueClear = [](TextScreen& screen) {
    screen.setColors(Color{9}, Color{1});
    screen.clear();
    screen.locate(12, 35);
    screen.print("Cheers");
};
const Draw doubleRule = [](TextScreen& screen) {
    screen.setColors(Color{13}, Color{1});
    screen.locate(3, 2);
    screen.print(std::string(78, static_cast<char>(205)));
};

const Draw asciiRule = [](TextScreen& screen) {
    screen.setColors(Color{13}, Color{1});
    screen.locate(3, 2);
    screen.print(std::string(78, '='));
};

const PresentCase presentCases[] = {
    {"BlankOfAnotherForegroundWritesNothing",
     [](TextScreen& s) {
         s.setColors(Color{7}, Color{0});
         s.clear();
     },
     [](TextScreen& s) {
         s.setColors(Color{14}, Color{0});
         s.clear();
     },
     everything, ColorDepth::trueColor, 0},
    {"CodesZeroAndTwoFiftyFiveAreBlanksToo",
     [](TextScreen& s) {
         s.setColors(Color{7}, Color{0});
         s.clear();
     },
     [](TextScreen& s) {
         s.setColors(Color{11}, Color{0});
         s.print(std::string("\0\0\xff\xff", 4));
     },
     ecma48Terminal, ColorDepth::ansi16, 0},
    // CUP, pen, glyph: "\e[3;7H" "\e[31;44m" "A".
    {"OneCellAlone", nothing,
     [](TextScreen& s) {
         s.setColors(Color{4}, Color{1});
         s.locate(3, 7);
         s.print("A");
     },
     ecma48Terminal, ColorDepth::ansi16, 6 + 8 + 1},
    // Two cells with one unchanged between: the unchanged one is written over, not jumped.
    {"ShortGapIsWrittenOver", [](TextScreen& s) { rowOfText(s, 5, 7, "abcdef"); },
     [](TextScreen& s) { rowOfText(s, 5, 7, "aXcYef"); }, ecma48Terminal, ColorDepth::trueColor,
     6 + 3},
    // A column of changes at the row starts: CR LF between them, one CUP to begin with; the pen
    // goes from the prompt's white to grey, "\e[37m".
    {"RowStartsByCarriageReturnLineFeed", page,
     [](TextScreen& s) {
         page(s);
         s.setColors(Color{7}, Color{0});
         for (int row = 4; row <= 20; ++row) {
             s.locate(row, 1);
             s.print("Q");
         }
     },
     ecma48Terminal, ColorDepth::ansi16, 4 + 5 + 17 + 16 * 2},
    // The same column changed on each row: a line feed and a backspace between them where the
    // line feed keeps its column, "\e[37m" for the pen on a terminal that does not show bright as
    // bold.
    {"ColumnChangesByLineFeed", page,
     [](TextScreen& s) {
         page(s);
         s.setColors(Color{7}, Color{0});
         for (int row = 4; row <= 20; ++row) {
             s.locate(row, 10);
             s.print("Q");
         }
     },
     TerminalCapabilities{.eraseLine = true, .cursorForward = true, .lineFeedKeepsColumn = true},
     ColorDepth::ansi16, 7 + 8 + 1 + 16 * 3},
    // Only the foreground changes: one SGR parameter.
    {"StyleDeltaSixteenColours", [](TextScreen& s) { rowOfText(s, 3, 14, "Hops"); },
     [](TextScreen& s) { rowOfText(s, 3, 15, "Hops"); }, everything, ColorDepth::ansi16, 4 + 5 + 4},
    {"StyleDeltaTrueColour", [](TextScreen& s) { rowOfText(s, 3, 14, "Hops"); },
     [](TextScreen& s) { rowOfText(s, 3, 15, "Hops"); }, everything, ColorDepth::trueColor,
     4 + 19 + 4},
    // From bright yellow to brown: "\e[22;33m", so that a terminal that showed the bright one
    // as bold does not show brown bright as well.
    {"BrightToDarkForegroundEndsBold", [](TextScreen& s) { rowOfText(s, 3, 14, "Hops"); },
     [](TextScreen& s) { rowOfText(s, 3, 6, "Hops"); }, eraseWithoutRepeat, ColorDepth::ansi16,
     4 + 8 + 4},
    // Elsewhere only the colour: CR, "\e[33m", the text.
    {"BrightToDarkForegroundAlone", [](TextScreen& s) { rowOfText(s, 3, 14, "Hops"); },
     [](TextScreen& s) { rowOfText(s, 3, 6, "Hops"); }, everything, ColorDepth::ansi16, 1 + 5 + 4},
    {"BlinkOnAndOffAgain", [](TextScreen& s) { rowOfText(s, 3, 14, "Hops"); },
     [](TextScreen& s) {
         rowOfText(s, 3, 14 + 16, "Ho");
         rowOfText(s, 3, 14, "");
     },
     everything, ColorDepth::trueColor, 4 + 4 + 2},
    // A row of text cleared: EL where the terminal erases in the background colour.
    {"RowClearedByEraseLine", page,
     [](TextScreen& s) {
         page(s);
         rowOfText(s, 10, 7, std::string(80, ' '));
     },
     everything, ColorDepth::trueColor, 5 + 3},
    // Without bce an erase would leave the default background: every blank is written.
    {"RowClearedWithoutBackgroundErase", page,
     [](TextScreen& s) {
         page(s);
         rowOfText(s, 10, 7, std::string(80, ' '));
     },
     noBackgroundErase, ColorDepth::trueColor, 5 + 68},
    {"ScreenClearedByEraseDisplay", page, blueClear, everything, ColorDepth::trueColor, 60},
    {"ScreenClearedWithoutBackgroundErase", page, blueClear, noBackgroundErase, ColorDepth::ansi16,
     2000 + 100},
    // A run of blanks between kept text: ECH where the terminal has it, else REP, else blanks.
    {"BlankRunErasedInTheMiddle",
     [](TextScreen& s) { rowOfText(s, 7, 7, std::string(40, 'a') + "xyz"); },
     [](TextScreen& s) { rowOfText(s, 7, 7, std::string(40, ' ') + "xyz"); }, everything,
     ColorDepth::ansi16, 4 + 5},
    {"BlankRunRepeatedWithoutEch",
     [](TextScreen& s) { rowOfText(s, 7, 7, std::string(40, 'a') + "xyz"); },
     [](TextScreen& s) { rowOfText(s, 7, 7, std::string(40, ' ') + "xyz"); },
     TerminalCapabilities{.eraseLine = true, .repeatCharacter = true, .backgroundErase = true},
     ColorDepth::ansi16, 4 + 1 + 5},
    {"BlankRunWrittenOnAnEcma48Terminal",
     [](TextScreen& s) { rowOfText(s, 7, 7, std::string(40, 'a') + "xyz"); },
     [](TextScreen& s) { rowOfText(s, 7, 7, std::string(40, ' ') + "xyz"); }, ecma48Terminal,
     ColorDepth::ansi16, 4 + 40},
    // A 78-cell rule of '=': one glyph and REP, and its last cell (in column 79) written out.
    {"RuleRepeated", nothing, asciiRule, everything, ColorDepth::ansi16, 6 + 8 + 1 + 5 + 1},
    {"RuleWrittenOutWithoutRep", nothing, asciiRule, eraseWithoutRepeat, ColorDepth::ansi16,
     6 + 8 + 78},
    // A double rule is not ASCII: where REP carries one byte (inside tmux or screen), every cell is
    // written; elsewhere it is repeated like any other.
    {"DoubleRuleWrittenOutDespiteRep", nothing, doubleRule, everything, ColorDepth::ansi16,
     6 + 8 + 78 * 3},
    {"DoubleRuleRepeatedWhereRepTakesAnyGlyph", nothing, doubleRule, repeatAnyGlyph,
     ColorDepth::ansi16, 6 + 8 + 3 + 5 + 3},
    // Where a write in the bottom-right cell would scroll: a glyph there goes in one column to
    // the left and is pushed over by an insert; a blank there is erased where it may be.
    {"LastCellGlyphInsertedWhereAWriteWouldScroll", page,
     [](TextScreen& s) {
         page(s);
         s.setColors(Color{14}, Color{1});
         s.locate(25, 79);
         s.print("YZ");
     },
     lastCellScrolls, ColorDepth::ansi16, 8 + 9 + 1 + 1 + 3 + 1},
    {"LastCellBlankErasedWhereAWriteWouldScroll",
     [](TextScreen& s) {
         s.setColors(Color{7}, Color{1});
         s.clear();
     },
     [](TextScreen& s) {
         s.setColors(Color{7}, Color{2});
         s.locate(25, 80);
         s.print(" ");
     },
     TerminalCapabilities{.eraseLine = true, .backgroundErase = true, .lastCellScrolls = true},
     ColorDepth::ansi16, 8 + 5 + 3},
    // From a page to the main menu, as the session does it.
    {"PageToMenuSixteenColours", page, menu, everything, ColorDepth::ansi16, 300},
    {"PageToMenuTrueColour", page, menu, everything, ColorDepth::trueColor, 340},
    {"PageToMenuOnScreen", page, menu, noBackgroundErase, ColorDepth::ansi16, 1260},
};

// What frames every present that writes anything.
constexpr std::string_view beginUpdate = "\x1b[?2026h";
constexpr std::string_view endUpdate = "\x1b[?2026l";
const std::string synchronizedUpdate = std::string(beginUpdate) + std::string(endUpdate);

class PresentTable : public testing::TestWithParam<PresentCase> {};

TEST_P(PresentTable, EmulatorShowsTheNewGridAndTheBytesStayWithinTheirBound) {
    const PresentCase& test = GetParam();
    CollectingOutput output;
    TerminalPresenter presenter(output, test.depth, test.capabilities);
    EmulatedTerminal terminal(TextScreen::rows, TextScreen::columns,
                              {test.depth, test.capabilities.brightIsBold});
    TextScreen before;
    test.before(before);
    presenter.present(before);
    const std::string first = output.take();
    const std::string firstScroll = terminal.feedWatchingLastCell(first);
    ASSERT_EQ(terminal.gridMismatch(before), "");
    TextScreen after = before;
    test.after(after);
    presenter.present(after);
    const std::string change = output.take();
    const std::string changeScroll = terminal.feedWatchingLastCell(change);
    EXPECT_EQ(terminal.gridMismatch(after), "");
    EXPECT_LE(change.size(), test.maxBytes == 0 ? 0 : test.maxBytes + synchronizedUpdate.size())
        << testing::PrintToString(change);
    if (test.capabilities.lastCellScrolls) {
        EXPECT_EQ(firstScroll + changeScroll, "");
    }
    EXPECT_EQ(unsupportedSequence(first + change, test.capabilities), "");
}

INSTANTIATE_TEST_SUITE_P(Presenter, PresentTable, testing::ValuesIn(presentCases),
                         caseName<PresentCase>);

// Random pairs of grids, and the program's own screens in random order and with random changes,
// each presented after the other: the emulator shows every one exactly, with only the sequences
// the terminal has, in each colour depth and with and without a frame.
class RandomScreens : public testing::TestWithParam<NamedCapabilities> {};

void randomGrid(TextScreen& screen, std::mt19937& random) {
    const auto pick = [&](int count) { return static_cast<int>(random() % count); };
    const char alphabet[] = {' ',
                             ' ',
                             ' ',
                             'a',
                             'b',
                             static_cast<char>(205),
                             static_cast<char>(0),
                             static_cast<char>(255),
                             static_cast<char>(219),
                             'z'};
    screen.setColors(Color{pick(16)}, Color{pick(8)});
    screen.clear();
    for (int run = pick(120); run > 0; --run) {
        screen.setColors(Color{pick(32)}, Color{pick(8)});
        screen.locate(1 + pick(25), 1 + pick(80));
        screen.print(std::string(static_cast<std::size_t>(1 + pick(30)), alphabet[pick(10)]));
    }
}

void mutate(TextScreen& screen, std::mt19937& random) {
    const auto pick = [&](int count) { return static_cast<int>(random() % count); };
    for (int change = pick(12); change > 0; --change) {
        screen.setColors(Color{pick(32)}, Color{pick(8)}, Color{pick(16)});
        screen.locate(1 + pick(25), 1 + pick(80));
        screen.print(std::string(static_cast<std::size_t>(1 + pick(6)), "  x~"[pick(4)]));
    }
}

TEST_P(RandomScreens, EveryPresentShowsTheGridExactly) {
    const TerminalCapabilities capabilities = GetParam().capabilities;
    const std::vector<TextScreen> real = sessionScreens(sessionWithoutRecipes);
    ASSERT_GE(real.size(), 10u);
    std::mt19937 random(20261220);
    struct Window {
        int rows, columns, originRow, originColumn;
    };
    for (const Window window :
         {Window{25, 80, 1, 1}, Window{28, 85, 2, 3}, Window{31, 100, 4, 11}}) {
        for (const ColorDepth depth :
             {ColorDepth::ansi16, ColorDepth::palette256, ColorDepth::trueColor}) {
            CollectingOutput output;
            TerminalPresenter presenter(output, depth, capabilities);
            presenter.resize(window.rows, window.columns);
            EmulatedTerminal terminal(window.rows, window.columns,
                                      {depth, capabilities.brightIsBold});
            TextScreen screen;
            for (int step = 0; step < 60; ++step) {
                switch (random() % 3) {
                    case 0:
                        randomGrid(screen, random);
                        break;
                    case 1:
                        screen = real[random() % real.size()];
                        break;
                    default:
                        mutate(screen, random);
                }
                presenter.present(screen);
                const std::string bytes = output.take();
                const std::string scroll = terminal.feedWatchingLastCell(bytes);
                if (capabilities.lastCellScrolls) {
                    ASSERT_EQ(scroll, "") << "step " << step;
                }
                ASSERT_EQ(terminal.gridMismatch(screen, window.originRow, window.originColumn), "")
                    << "step " << step << " in " << window.columns << "x" << window.rows;
                ASSERT_EQ(unsupportedSequence(bytes, capabilities), "") << "step " << step;
                if (window.originRow > 1) {
                    const TerminalCell corner =
                        terminal.cell(window.originRow - 1, window.originColumn - 1);
                    ASSERT_TRUE(corner.blank() && corner.background == screen.border());
                }
            }
            presenter.present(screen);
            EXPECT_EQ(output.take(), "") << "the same grid again writes nothing";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Presenter, RandomScreens, testing::ValuesIn(capabilitySets),
                         [](const auto& set) { return std::string(set.param.name); });

struct PresenterFixture : testing::Test {
    CollectingOutput terminal;
    TextScreen screen;
};

TEST_F(PresenterFixture, UnchangedScreenWritesNothing) {
    TerminalPresenter presenter(terminal, ColorDepth::trueColor, everything);
    screen.setColors(Color{15}, Color{0});
    screen.locate(23, 26);
    screen.printLine("Press any old key to continue:");
    presenter.present(screen);
    EXPECT_FALSE(terminal.take().empty());
    screen.setColors(Color{15}, Color{0});
    screen.locate(23, 26);
    screen.printLine("Press any old key to continue:");
    presenter.present(screen);
    EXPECT_EQ(terminal.take(), "");
}

// Each present that writes is one synchronized update, so that a terminal shows no half-drawn
// screen; one that changes nothing writes nothing at all.
TEST_F(PresenterFixture, EveryPresentIsOneSynchronizedUpdate) {
    TerminalPresenter presenter(terminal, ColorDepth::ansi16, everything);
    for (const Draw& draw : {page, menu, blueClear, doubleRule}) {
        draw(screen);
        presenter.present(screen);
        const std::string bytes = terminal.take();
        ASSERT_TRUE(bytes.starts_with(beginUpdate)) << testing::PrintToString(bytes);
        ASSERT_TRUE(bytes.ends_with(endUpdate)) << testing::PrintToString(bytes);
        EXPECT_EQ(bytes.find(beginUpdate, 1), std::string::npos);
        presenter.present(screen);
        EXPECT_EQ(terminal.take(), "");
    }
}

// Where overwriting the rows costs what erasing to the end of the screen does, the rows are
// overwritten: a terminal that shows bytes as they come never shows an erased screen.
TEST_F(PresenterFixture, ATieGoesToOverwritingRows) {
    TerminalPresenter presenter(terminal, ColorDepth::ansi16, everything);
    rowOfText(screen, 25, 7, std::string(79, 'a'));
    presenter.present(screen);
    terminal.take();
    rowOfText(screen, 25, 7, std::string(79, ' '));
    presenter.present(screen);
    const std::string change = terminal.take();
    EXPECT_NE(change.find("\x1b[K"), std::string::npos) << testing::PrintToString(change);
    EXPECT_EQ(change.find("\x1b[J"), std::string::npos) << testing::PrintToString(change);
}

TEST_F(PresenterFixture, ColoursGoOutInTheirOrderAndDepth) {
    TerminalPresenter presenter(terminal, ColorDepth::trueColor);
    presenter.present(screen);
    terminal.take();
    screen.setColors(Color{16 + 14}, Color{1});
    screen.print("y");
    presenter.present(screen);
    EXPECT_EQ(terminal.take(), std::string(beginUpdate) +
                                   "\x1b[H\x1b[5;38;2;255;255;85;48;2;0;0;170my" +
                                   std::string(endUpdate));

    TerminalPresenter ansi(terminal, ColorDepth::ansi16);
    screen.setColors(Color{9}, Color{4});
    screen.locate(1, 1);
    screen.print("b");
    ansi.present(screen);
    EXPECT_NE(terminal.take().find("\x1b[0;94;41mb"), std::string::npos)
        << "light blue is ANSI 12, red ANSI 1";
}

TEST_F(PresenterFixture, ControlCodesInCellsGoOutAsGlyphs) {
    TerminalPresenter presenter(terminal, ColorDepth::ansi16, everything);
    presenter.present(screen);
    terminal.take();
    screen.print(std::string("\x1b\x08\x7f\x9b", 4));
    presenter.present(screen);
    const std::string bytes = terminal.take();
    // ESC, BS and DEL are written as glyphs; 0x9B is not passed through as a C1 control either.
    EXPECT_NE(bytes.find("\u2190\u25D8\u2302\u00A2"), std::string::npos);
    EXPECT_EQ(unsupportedSequence(bytes, everything), "");
}

// The frame and the grid stand in the middle of the window, the rest of it is cleared once, and
// a resize draws everything anew at the new place.
TEST_F(PresenterFixture, LargeTerminalCentresTheFramedGrid) {
    TerminalPresenter presenter(terminal, ColorDepth::ansi16, everything);
    presenter.resize(30, 100);
    EmulatedTerminal shown(30, 100);
    shown.feed(std::string(3000, 'X'));  // what the window showed before
    screen.setColors(Color{13}, Color{0}, Color{9});
    screen.print("M");
    presenter.present(screen);
    shown.feed(terminal.take());
    TerminalImage wanted;
    wanted.reset(30, 100, {U' ', defaultColor, 0, false});  // black around the frame
    for (int row = 2; row <= 28; ++row) {
        for (int column = 10; column <= 91; ++column) {
            wanted.at(row, column).background = 9;
        }
    }
    for (int row = 3; row <= 27; ++row) {
        for (int column = 11; column <= 90; ++column) {
            wanted.at(row, column) = {U' ', 7, 0, false};
        }
    }
    wanted.at(3, 11) = {U'M', 13, 0, false};
    EXPECT_EQ(shown.mismatch(wanted), "");
    EXPECT_EQ(presenter.rowBelowScreen(), 29);

    screen.setColors(Color{7}, Color{0}, Color{0});
    presenter.present(screen);
    const std::string frameOnly = terminal.take();
    shown.feed(frameOnly);
    EXPECT_EQ(shown.cell(2, 10).background, 0) << "frame redrawn black";
    EXPECT_EQ(shown.cell(1, 10).background, 0) << "black, not the terminal's own background";

    presenter.resize(27, 82);
    EmulatedTerminal smaller(27, 82);
    presenter.present(screen);
    smaller.feed(terminal.take());
    EXPECT_EQ(smaller.gridMismatch(screen, 2, 2), "");
    EXPECT_EQ(presenter.rowBelowScreen(), 28);
}

// A terminal of 65535 x 65535 cells: only the frame's area is kept and written, the rest of the
// window is cleared once, by one erase or one erase a row where the terminal has no erase below;
// nothing grows with the window's cells. The notice of a terminal too low for the screen alike.
TEST_F(PresenterFixture, HugeTerminalCostsOnlyTheFramesArea) {
    constexpr int huge = 65535;
    const struct {
        const char* name;
        TerminalCapabilities capabilities;
        int rows;
        std::size_t maxBytes;
    } windows[] = {
        {"EraseBelow", everything, huge, 8000},
        {"EraseEachRow", ecma48Terminal, huge, 8000 + 5 * std::size_t{huge}},
        {"NoticeInAWideLowWindow", everything, 10, 200},
    };
    screen.setColors(Color{13}, Color{0}, Color{9});
    screen.print("M");
    for (const auto& window : windows) {
        SCOPED_TRACE(window.name);
        TerminalPresenter presenter(terminal, ColorDepth::ansi16, window.capabilities);
        presenter.resize(window.rows, huge);
        presenter.present(screen);
        const std::string bytes = terminal.take();
        EXPECT_LE(bytes.size(), window.maxBytes);
        EXPECT_EQ(unsupportedSequence(bytes, window.capabilities), "");
        presenter.present(screen);
        EXPECT_EQ(terminal.take(), "") << "the same screen again writes nothing";
    }
    TerminalPresenter presenter(terminal, ColorDepth::ansi16, everything);
    presenter.resize(huge, huge);
    presenter.present(screen);
    const std::string bytes = terminal.take();
    // The frame's corner stands in the middle: row and column (65535 - 82) / 2 + 1.
    EXPECT_NE(bytes.find("\x1b[32755;32727H"), std::string::npos)
        << testing::PrintToString(bytes.substr(0, 200));
    EXPECT_EQ(presenter.rowBelowScreen(), (huge - 27) / 2 + 1 + 27);
}

TEST_F(PresenterFixture, SmallTerminalShowsNoticeUntilEnlarged) {
    TerminalPresenter presenter(terminal, ColorDepth::ansi16, everything);
    presenter.resize(20, 60);
    screen.print("hidden");
    presenter.present(screen);
    const std::string notice = terminal.take();
    EmulatedTerminal shown(20, 60);
    shown.feed(notice);
    EXPECT_EQ(notice.find("hidden"), std::string::npos);
    presenter.present(screen);
    EXPECT_EQ(terminal.take(), "") << "the notice is written once";

    presenter.resize(25, 80);
    presenter.present(screen);
    const std::string repaint = terminal.take();
    EXPECT_NE(repaint.find("hidden"), std::string::npos) << "the whole screen comes back";

    presenter.resize(25, 80);  // shrunk and grown back between two looks
    presenter.present(screen);
    EXPECT_NE(terminal.take().find("hidden"), std::string::npos) << "drawn again all the same";
}

// Glyph sets of locales that are not UTF-8.
std::optional<unsigned char> asciiLocale(char32_t character) {
    return character < 0x80 ? std::optional<unsigned char>(character) : std::nullopt;
}
std::optional<unsigned char> latin1Locale(char32_t character) {
    return character < 0x100 ? std::optional<unsigned char>(character) : std::nullopt;
}

TerminalProfile profileInLocale(const char* terminalType, const LocaleCharacter& locale) {
    return profileOf({.terminalType = terminalType, .localeCharacter = locale});
}

struct GlyphCase {
    const char* name;
    const char* terminalType;
    LocaleCharacter locale;
    std::uint8_t code;
    std::string bytes;  // what the glyph goes out as
};

const GlyphCase glyphCases[] = {
    {"DoubleRuleInXtermsAlternateSet", "xterm-256color", asciiLocale, 205, "\x1b(0q\x1b(B"},
    {"FrameInLatin1StillInTheAlternateSet", "xterm-256color", latin1Locale, 186, "\x1b(0x\x1b(B"},
    {"CornerInTheLinuxConsolesAlternateSet", "linux", asciiLocale, 201, "\x1b)0\x0el\x0f"},
    {"RuleInAsciiWithoutAnAlternateSet", "zarnobel-unknown-terminal", asciiLocale, 205, "="},
    {"AccentInLatin1", "xterm-256color", latin1Locale, 130, "\xe9"},
    {"PoundInLatin1", "xterm-256color", latin1Locale, 156, "\xa3"},
    {"AccentInAscii", "xterm-256color", asciiLocale, 130, "e"},
    {"GreekLetterNotInLatin1", "xterm-256color", latin1Locale, 224, "a"},
};

class GlyphTable : public testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphTable, GoesOutAsTheNearestTheLocaleAndTerminalHave) {
    const GlyphCase& test = GetParam();
    const TerminalProfile profile = profileInLocale(test.terminalType, test.locale);
    CollectingOutput output;
    TerminalPresenter presenter(output, profile);
    TextScreen screen;
    presenter.present(screen);
    output.take();
    screen.print(std::string(1, static_cast<char>(test.code)));
    presenter.present(screen);
    const std::string change = output.take();
    EXPECT_NE(change.find(test.bytes), std::string::npos) << testing::PrintToString(change);
    EXPECT_EQ(unsupportedSequence(change, profile.capabilities, profile.glyphs), "");
}

INSTANTIATE_TEST_SUITE_P(Presenter, GlyphTable, testing::ValuesIn(glyphCases), caseName<GlyphCase>);

// The full block, where the glyphs are not all UTF-8, is a blank in the block's colour: no
// character set can be counted on to have it (in ASCII it was a "#"), every terminal has the
// colour.
struct BlockCase {
    const char* name;
    const char* terminalType;
    LocaleCharacter locale;
};

class FullBlock : public testing::TestWithParam<BlockCase> {};

TEST_P(FullBlock, IsABlankInItsColourOutsideUtf8) {
    const BlockCase& test = GetParam();
    const TerminalProfile profile = profileInLocale(test.terminalType, test.locale);
    CollectingOutput output;
    TerminalPresenter presenter(output, profile);
    EmulatedTerminal terminal(TextScreen::rows, TextScreen::columns);
    TextScreen screen;
    screen.setColors(Color::yellow, Color::blue);
    screen.print(glyphs(cp437::fullBlock, 3) + "x");
    presenter.present(screen);
    const std::string bytes = output.take();
    terminal.feed(bytes);
    for (int column = 1; column <= 3; ++column) {
        const TerminalCell shown = terminal.cell(1, column);
        EXPECT_EQ(shown.glyph, U' ') << column;
        EXPECT_EQ(shown.background, colorNumber(Color::yellow)) << column;
    }
    EXPECT_EQ(terminal.cell(1, 4).background, colorNumber(Color::blue));
    EXPECT_EQ(bytes.find('#'), std::string::npos);
    EXPECT_EQ(unsupportedSequence(bytes, profile.capabilities, profile.glyphs), "");
}

INSTANTIATE_TEST_SUITE_P(GlyphSets, FullBlock,
                         testing::Values(BlockCase{"LinuxConsoleInAscii", "linux", asciiLocale},
                                         BlockCase{"XtermInAscii", "xterm-256color", asciiLocale},
                                         BlockCase{"XtermInLatin1", "xterm-256color", latin1Locale},
                                         BlockCase{"UnknownTerminalInAscii",
                                                   "zarnobel-unknown-terminal", asciiLocale}),
                         caseName<BlockCase>);

// Every code in every colour, under each terminal type in each locale that is not UTF-8: no byte
// a terminal takes as a C1 control, none beyond ASCII in an ASCII locale, and the terminal left in
// its normal set after each present.
TEST(GlyphSets, NoC1ByteAndTheNormalSetAfterEachPresent) {
    TextScreen screen;
    for (int code = 0; code < 256; ++code) {
        screen.setColors(Color{code % 32}, Color{code % 8});
        screen.locate(1 + code / 64, 1 + code % 64);
        screen.print(std::string(1, static_cast<char>(code)));
    }
    screen.locate(10, 1);
    screen.print(std::string(5, static_cast<char>(205)));  // the last glyph written is a line
    for (const char* terminalType : {"xterm-256color", "linux", "zarnobel-unknown-terminal"}) {
        for (const bool latin1 : {false, true}) {
            const TerminalProfile profile =
                profileInLocale(terminalType, latin1 ? latin1Locale : asciiLocale);
            CollectingOutput output;
            TerminalPresenter presenter(output, profile);
            presenter.present(screen);
            const std::string bytes = output.take();
            SCOPED_TRACE(std::string(terminalType) + (latin1 ? " in Latin-1" : " in ASCII"));
            EXPECT_EQ(unsupportedSequence(bytes, profile.capabilities, profile.glyphs), "");
            if (!latin1) {
                EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(),
                                        [](char byte) { return (byte & 0x80) == 0; }));
            }
            const std::string& enter = profile.glyphs.enterAlternate();
            const std::string& exit = profile.glyphs.exitAlternate();
            if (!enter.empty()) {
                EXPECT_NE(bytes.find(enter), std::string::npos) << "frames drawn as lines";
                EXPECT_GT(bytes.rfind(exit), bytes.rfind(enter)) << "left in the alternate set";
            }
        }
    }
}

// The program's own screens in an ASCII locale on xterm: a terminal emulator shows every frame and
// line glyph as a line-drawing character, a shade as the alternate set's or as ASCII, and every
// other glyph as ASCII, in the cell's colours.
TEST(GlyphSets, ScreensInAsciiShowFramesAsLines) {
    const TerminalProfile profile = profileInLocale("xterm-256color", asciiLocale);
    CollectingOutput output;
    TerminalPresenter presenter(output, profile);
    EmulatedTerminal terminal(TextScreen::rows, TextScreen::columns);
    for (const TextScreen& screen : sessionScreens(sessionWithoutRecipes)) {
        presenter.present(screen);
        terminal.feed(output.take());
        for (int row = 1; row <= TextScreen::rows; ++row) {
            for (int column = 1; column <= TextScreen::columns; ++column) {
                const Cell& wanted = screen.cell(row, column);
                const char32_t glyph = cp437ToUnicode(wanted.code);
                const TerminalCell shown = terminal.cell(row, column);
                const auto within = [](char32_t value, char32_t first, char32_t end) {
                    return value >= first && value < end;
                };
                const bool line = within(glyph, 0x2500, 0x2580);
                const bool shade = within(glyph, 0x2580, 0x25A0);
                ASSERT_EQ(within(shown.glyph, 0x2500, 0x2580), line) << row << "," << column;
                if (within(glyph, 0x20, 0x7F)) {
                    ASSERT_EQ(shown.glyph, glyph) << row << "," << column;
                }
                ASSERT_TRUE(line || shown.glyph < 0x7F ||
                            (shade && within(shown.glyph, 0x2580, 0x25A0)))
                    << row << "," << column;
                if (shown.glyph != U' ') {
                    ASSERT_EQ(shown.foreground, wanted.foreground) << row << "," << column;
                }
                const bool block = wanted.code == cp437::fullBlock;
                ASSERT_EQ(shown.background, block ? wanted.foreground : wanted.background)
                    << row << "," << column;
            }
        }
    }
}

// A screen with frames, a shade, a full block, an accent (all of ambiguous width) and a face
// (narrow in every terminal).
TextScreen framedScreen() {
    TextScreen screen;
    screen.setColors(Color::yellow, Color::blue);
    screen.printLine(glyph(cp437::doubleDownAndRight) + glyphs(cp437::doubleHorizontal, 78) +
                     glyph(cp437::doubleDownAndLeft));
    screen.printLine(glyph(cp437::doubleVertical) + "Caf\x82 " + glyph(cp437::mediumShade) +
                     glyph(cp437::fullBlock) + "\x01");
    return screen;
}

std::size_t occurrences(std::string_view bytes, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = bytes.find(part); at != std::string_view::npos;
         at = bytes.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// After the first present the terminal is asked where a glyph of ambiguous width leaves its
// cursor, inside the same update and covered again at once: nothing of it is seen. Column 3 on
// the probe's row means the terminal draws such glyphs wide: from then on they go out as their
// nearest narrow ASCII glyphs, the full block as a blank in its colour, everything drawn again.
TEST(WidthProbe, AskedOnceAndUnseen) {
    CollectingOutput output;
    TerminalPresenter presenter(output, profileOf({.terminalType = "xterm-256color"}));
    presenter.probeAmbiguousWidth();
    const TextScreen screen = framedScreen();
    presenter.present(screen);
    EXPECT_TRUE(presenter.probeSent());
    const std::string first = output.take();
    EXPECT_EQ(occurrences(first, "\x1b[6n"), 1U);
    EmulatedTerminal terminal(TextScreen::rows, TextScreen::columns);
    terminal.feed(first);
    EXPECT_EQ(terminal.gridMismatch(screen), "");
    presenter.present(screen);
    EXPECT_FALSE(presenter.probeSent());
    EXPECT_EQ(output.take(), "") << "asked once";
}

struct WidthAnswerCase {
    const char* name;
    int row;
    int column;
    bool narrowed;
};

class WidthProbeAnswer : public testing::TestWithParam<WidthAnswerCase> {};

TEST_P(WidthProbeAnswer, NarrowsTheGlyphsWhereTheTerminalDrawsThemWide) {
    const WidthAnswerCase& test = GetParam();
    CollectingOutput output;
    TerminalPresenter presenter(output, profileOf({.terminalType = "xterm-256color"}));
    presenter.probeAmbiguousWidth();
    const TextScreen screen = framedScreen();
    presenter.present(screen);
    output.take();
    EXPECT_EQ(presenter.cursorReported(test.row, test.column), test.narrowed);
    EXPECT_FALSE(presenter.cursorReported(test.row, test.column)) << "one answer counts";
    presenter.present(screen);
    const std::string repaint = output.take();
    if (!test.narrowed) {
        EXPECT_EQ(repaint, "");
        return;
    }
    EmulatedTerminal terminal(TextScreen::rows, TextScreen::columns);
    terminal.feed(repaint);
    EXPECT_EQ(terminal.cell(1, 1).glyph, U'+');
    EXPECT_EQ(terminal.cell(1, 2).glyph, U'=');
    EXPECT_EQ(terminal.cell(2, 1).glyph, U'|');
    EXPECT_EQ(terminal.cell(2, 5).glyph, U'e');
    EXPECT_EQ(terminal.cell(2, 7).glyph, U'%');
    EXPECT_EQ(terminal.cell(2, 8).glyph, U' ');
    EXPECT_EQ(terminal.cell(2, 8).background, colorNumber(Color::yellow));
    EXPECT_EQ(terminal.cell(2, 9).glyph, U'\u263A') << "a narrow glyph stays";
    EXPECT_EQ(repaint.find("\u2550"), std::string::npos);
    EXPECT_EQ(
        unsupportedSequence(repaint, profileOf({.terminalType = "xterm-256color"}).capabilities),
        "");
}

INSTANTIATE_TEST_SUITE_P(Presenter, WidthProbeAnswer,
                         testing::Values(WidthAnswerCase{"Wide", 2, 3, true},
                                         WidthAnswerCase{"Narrow", 2, 2, false},
                                         WidthAnswerCase{"AnotherRow", 5, 3, false}),
                         caseName<WidthAnswerCase>);

// Outside UTF-8 every glyph is one column already, and nothing is asked.
TEST(WidthProbe, NotAskedOutsideUtf8) {
    CollectingOutput output;
    TerminalPresenter presenter(output, profileInLocale("xterm-256color", asciiLocale));
    presenter.probeAmbiguousWidth();
    presenter.present(framedScreen());
    EXPECT_FALSE(presenter.probeSent());
    EXPECT_EQ(output.take().find("\x1b[6n"), std::string::npos);
}

struct NoticeCase {
    const char* name;
    int columns;
    int rows;
    std::vector<std::u32string> lines;
};

const NoticeCase noticeCases[] = {
    {"SeventyNineColumns",
     79,
     25,
     {U"Zarnobel needs a terminal of at least 80 columns and 25 rows. Please enlarge",
      U"this window."}},
    {"FortyByTen",
     40,
     10,
     {U"Zarnobel needs a terminal of at least 80", U"columns and 25 rows. Please enlarge this",
      U"window."}},
    {"TenByThree", 10, 3, {U"80\u00D725", U"needed"}},
    {"TwelveByOne", 12, 1, {U"80\u00D725 needed"}},
    {"SixByOne", 6, 1, {U"80\u00D725"}},
    {"FourByTwo", 4, 2, {}},
};

class NoticeLayout : public testing::TestWithParam<NoticeCase> {};

TEST_P(NoticeLayout, LongestFormThatFitsWrappedAtWords) {
    const NoticeCase& test = GetParam();
    EXPECT_EQ(smallTerminalNotice(test.columns, test.rows), test.lines);
}

INSTANTIATE_TEST_SUITE_P(Presenter, NoticeLayout, testing::ValuesIn(noticeCases),
                         caseName<NoticeCase>);

}  // namespace
}  // namespace zarnobel
