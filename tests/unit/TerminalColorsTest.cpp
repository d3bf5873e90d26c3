// Which colours the terminal is written in, from its entry's colour count and the terminal's own
// word (COLORTERM, XTERM_VERSION, VTE_VERSION, KONSOLE_VERSION), and that every colour pair of
// the program's screens stays readable in each of them, in the palettes users have.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "EmulatedTerminal.h"
#include "SessionScreens.h"
#include "console/CgaPalette.h"
#include "terminal/TerminalPresenter.h"
#include "terminal/TerminalProfile.h"

extern "C" {
#include <unibilium.h>
}

namespace zarnobel {
namespace {

// Appends and never clears, so an object used for one present holds just that present's bytes.
class CollectingForTest : public TextOutput {
  public:
    void write(std::string_view bytes) override { text += bytes; }
    std::string text;
};

// An entry comes from unibilium's C interface and has to go back through unibi_destroy, not
// delete. unique_ptr skips the call for a null pointer.
struct EntryDeleter {
    void operator()(unibi_term* entry) const { unibi_destroy(entry); }
};

// One row of the table: what the terminal says of itself, and the depth that has to follow from
// it.
struct ColorsCase {
    const char* name;
    const char* terminalType;  // TERM; the entry is one made with `colors`
    // A negative count stands for a terminal type without an entry: the profile is then made from
    // a null pointer.
    int colors;
    std::vector<std::string> versions;  // the terminal's own variables set
    const char* colorTerm;
    ColorDepth depth;
};

TEST(TerminalColors, FromTheEntryAndTheTerminalsOwnWord) {
    // A version variable raises the depth only beside an entry its terminal would use:
    // KONSOLE_VERSION turns 8 colours into 256 with "xterm" or "konsole", but not with "vte". A
    // COLORTERM of "truecolor" goes above both, while "rxvt-xpm" leaves the depth as it is.
    const ColorsCase cases[] = {
        // Debian's xterm entry, the default TERM of xterm, mlterm and others, says 8.
        {"EightColours", "xterm", 8, {}, "", ColorDepth::ansi16},
        {"EightColoursInXterm", "xterm", 8, {"XTERM_VERSION"}, "", ColorDepth::palette256},
        {"EightColoursInVte", "xterm", 8, {"VTE_VERSION"}, "", ColorDepth::palette256},
        {"EightColoursInKonsole", "xterm", 8, {"KONSOLE_VERSION"}, "", ColorDepth::palette256},
        {"KonsoleEntryInKonsole", "konsole", 8, {"KONSOLE_VERSION"}, "", ColorDepth::palette256},
        {"VteEntryInVte", "vte", 8, {"VTE_VERSION"}, "", ColorDepth::palette256},
        {"SixteenColours", "xterm-16color", 16, {}, "", ColorDepth::ansi16},
        {"SixteenColoursInVte", "xterm-16color", 16, {"VTE_VERSION"}, "", ColorDepth::palette256},
        // urxvt's own entry; an XTERM_VERSION inherited from the xterm it was started from
        // says nothing of urxvt.
        {"EightyEightColours", "rxvt-unicode", 88, {}, "", ColorDepth::palette88},
        {"EightyEightColoursStartedFromXterm",
         "rxvt-unicode",
         88,
         {"XTERM_VERSION"},
         "rxvt-xpm",
         ColorDepth::palette88},
        {"RxvtStartedFromVte", "rxvt", 8, {"VTE_VERSION"}, "rxvt-xpm", ColorDepth::ansi16},
        // tmux and screen inside a VTE terminal: their own entry decides.
        {"ScreenInsideVte", "screen", 8, {"VTE_VERSION"}, "", ColorDepth::ansi16},
        {"TmuxInsideKonsole",
         "tmux-256color",
         256,
         {"KONSOLE_VERSION"},
         "",
         ColorDepth::palette256},
        {"KonsoleVariableWithAnotherTerminalsEntry",
         "vte",
         8,
         {"KONSOLE_VERSION"},
         "",
         ColorDepth::ansi16},
        {"TwoHundredFiftySix", "xterm-256color", 256, {}, "", ColorDepth::palette256},
        {"TwoHundredFiftySixInXterm",
         "xterm-256color",
         256,
         {"XTERM_VERSION"},
         "",
         ColorDepth::palette256},
        {"TrueColourOverTheVariable",
         "xterm",
         8,
         {"XTERM_VERSION"},
         "truecolor",
         ColorDepth::trueColor},
        {"NoEntryInXterm", "xterm", -1, {"XTERM_VERSION"}, "", ColorDepth::palette256},
        {"NoEntry", "zarnobel-unknown-terminal", -1, {}, "", ColorDepth::ansi16},
    };
    for (const ColorsCase& test : cases) {
        // A new blank entry for each row, so that no colour count carries over from the row
        // before.
        const std::unique_ptr<unibi_term, EntryDeleter> entry(unibi_dummy());
        unibi_set_num(entry.get(), unibi_max_colors, test.colors);
        const TerminalEnvironment environment{.terminalType = test.terminalType,
                                              .colorTerm = test.colorTerm,
                                              .terminalVersions = test.versions};
        const unibi_term* made = test.colors < 0 ? nullptr : entry.get();
        // EXPECT rather than ASSERT: a row that fails is named and the rows after it still run.
        EXPECT_EQ(profileOf(environment, made).depth, test.depth) << test.name;
    }
}

using Palette16 = std::array<std::uint32_t, 16>;

// The sixteen colours of the palettes users have, in ANSI order.
struct NamedPalette {
    const char* name;
    Palette16 colors;
};
constexpr NamedPalette xtermPalette{
    "xterm",
    {0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd, 0x00cdcd, 0xe5e5e5, 0x7f7f7f,
     0xff0000, 0x00ff00, 0xffff00, 0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff}};
// Differs from xterm's in blue, dark grey and light blue (4, 8 and 12). Entry 12 on entry 4 is the
// hard pair here: 0x0000ff on 0x0000cd has a contrast of about 1.2 and a distance of 50, which is
// below both limits.
constexpr NamedPalette urxvtPalette{
    "urxvt",
    {0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000cd, 0xcd00cd, 0x00cdcd, 0xe5e5e5, 0x4d4d4d,
     0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff}};
constexpr NamedPalette tangoPalette{
    "VTE Tango",
    {0x000000, 0xcc0000, 0x4e9a06, 0xc4a000, 0x3465a4, 0x75507b, 0x06989a, 0xd3d7cf, 0x555753,
     0xef2929, 0x8ae234, 0xfce94f, 0x729fcf, 0xad7fa8, 0x34e2e2, 0xeeeeec}};

// Undoes the sRGB curve for a channel of 0 to 255, giving 0 to 1. Light has to be added up in
// linear values: channel 128 is only about 0.22 of full light, not half.
double linear(int channel) {
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white gives 1. Green counts most and blue least,
// which is why blues of different brightness are close in contrast.
double luminance(const RgbColor& color) {
    return 0.2126 * linear(color.red) + 0.7152 * linear(color.green) + 0.0722 * linear(color.blue);
}

// The contrast ratio of two colours, 1 (alike) to 21 (black and white).
double contrast(const RgbColor& first, const RgbColor& second) {
    // Sorting the two makes the ratio the same whichever colour is the foreground, and never below
    // 1.
    const double lighter = std::max(luminance(first), luminance(second));
    const double darker = std::min(luminance(first), luminance(second));
    // The 0.05 keeps the division finite for black: white on black is 1.05 / 0.05 = 21.
    return (lighter + 0.05) / (darker + 0.05);
}

// A pair is told apart by its lightness (the display's own least contrast among the program's
// pairs is light blue on blue, 2.6) or by its hue (VTE's magenta on blue, 1.8, differs by 124).
constexpr double readableContrast = 2.0;
// In units of the 0 to 255 channels, where black and white, the farthest pair, are about 442
// apart.
constexpr double readableDistance = 100.0;

// Straight-line distance in RGB. For Tango's 0xad7fa8 on 0x3465a4 the channels differ by 121, 26
// and 4, which gives about 124: enough, though the contrast is only 1.8.
double distance(const RgbColor& first, const RgbColor& second) {
    const auto square = [](int value) { return static_cast<double>(value) * value; };
    return std::sqrt(square(first.red - second.red) + square(first.green - second.green) +
                     square(first.blue - second.blue));
}

// Turns what the emulator holds for a cell into the colour a user sees. Only indices 0 to 15
// depend on the user's palette.
RgbColor shownRgb(const EmulatedTerminal::HeldColor& held, const Palette16& palette,
                  ColorDepth depth) {
    // A negative index marks a colour that was sent as RGB, so no palette is consulted.
    if (held.index < 0) {
        return held.rgb;
    }
    if (held.index < 16) {
        const std::uint32_t rgb = palette[static_cast<std::size_t>(held.index)];
        // Unpacks 0xRRGGBB: 0x3465a4 becomes 52, 101, 164.
        return {static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xff),
                static_cast<int>(rgb & 0xff)};
    }
    // The depth is needed because the 88- and 256-colour palettes give different colours to the
    // same index above 15.
    return fixedPaletteRgb(held.index, depth);
}

// The form says how colours are sent and read back, the palette what the first sixteen look like
// on that terminal.
struct ReadableCase {
    const char* name;
    PenForm form;
    NamedPalette palette;
};

class EveryPairReadable : public testing::TestWithParam<ReadableCase> {};

// Every glyph of every screen of a session, exit banner included, against its background.
TEST_P(EveryPairReadable, InTheProgramsScreens) {
    const ReadableCase& test = GetParam();
    std::set<std::pair<int, int>> pairsSeen;
    for (const TextScreen& screen : sessionScreens(sessionWithoutRecipes)) {
        CollectingForTest output;
        // Presenter, output and emulator are new for each screen, so every screen is drawn in full
        // and judged without colours left over from the one before.
        TerminalPresenter presenter(output, test.form.depth, ecma48Terminal);
        presenter.present(screen);
        EmulatedTerminal terminal(TextScreen::rows, TextScreen::columns, test.form);
        terminal.feed(output.text);
        for (int row = 1; row <= TextScreen::rows; ++row) {
            for (int column = 1; column <= TextScreen::columns; ++column) {
                const Cell& cell = screen.cell(row, column);
                // These codes show no ink, so their foreground may be anything, even the
                // background's own colour.
                if (cell.code == 0 || cell.code == 32 || cell.code == 255) {
                    continue;
                }
                // Kept in the program's colour numbers, not the terminal's, so the set is
                // comparable across depths.
                pairsSeen.insert({cell.foreground, cell.background});
                // Read back from the emulator, not worked out from the cell, so that the colours
                // the presenter really chose are judged.
                const auto [foreground, background] = terminal.heldColors(row, column);
                const RgbColor shownForeground =
                    shownRgb(foreground, test.palette.colors, test.form.depth);
                const RgbColor shownBackground =
                    shownRgb(background, test.palette.colors, test.form.depth);
                const double ratio = contrast(shownForeground, shownBackground);
                // Either measure is enough. ASSERT ends the case at the first unreadable cell
                // instead of reporting up to 2000 a screen.
                ASSERT_TRUE(ratio >= readableContrast ||
                            distance(shownForeground, shownBackground) >= readableDistance)
                    << "colour " << int{cell.foreground} << " on " << int{cell.background} << " at "
                    << row << "," << column << " in " << test.palette.name << ": contrast "
                    << ratio;
            }
        }
    }
    // Guards the loop above, which would also pass if the session's screens ended before the
    // banner and its light blue on blue.
    EXPECT_TRUE(pairsSeen.contains({9, 1})) << "the exit banner is among the screens";
}

// ANSI order swaps red and blue against the program's numbers: entry 1 is red and 4 is blue, where
// the program has blue as 1 and red as 4.
constexpr NamedPalette cgaInAnsiOrder{
    "Linux console",
    {0x000000, 0xaa0000, 0x00aa00, 0xaa5500, 0x0000aa, 0xaa00aa, 0x00aaaa, 0xaaaaaa, 0x555555,
     0xff5555, 0x55ff55, 0xffff55, 0x5555ff, 0xff55ff, 0x55ffff, 0xffffff}};

// Each depth is paired with a palette it is met with. The sixteen-colour rows lean on the palette
// most, since every colour sent by index there is looked up in it.
const ReadableCase readableCases[] = {
    {"SixteenInXterm", {ColorDepth::ansi16}, xtermPalette},
    {"SixteenInUrxvt", {ColorDepth::ansi16}, urxvtPalette},
    {"SixteenInVte", {ColorDepth::ansi16}, tangoPalette},
    {"LinuxConsole", {ColorDepth::ansi16, true}, cgaInAnsiOrder},
    {"EightyEightInUrxvt", {ColorDepth::palette88}, urxvtPalette},
    {"TwoHundredFiftySix", {ColorDepth::palette256}, xtermPalette},
    {"TrueColour", {ColorDepth::trueColor}, xtermPalette},
};

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(TerminalColors, EveryPairReadable, testing::ValuesIn(readableCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zarnobel
