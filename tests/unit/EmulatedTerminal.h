// A terminal emulator (libvterm) for presenter tests: it takes the bytes the presenter writes and
// shows what a terminal would, and a check that those bytes use only what the terminal has.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "console/TextScreen.h"
#include "terminal/PenCodes.h"
#include "terminal/ScreenPainter.h"
#include "terminal/TerminalCapabilities.h"

struct VTerm;
struct VTermScreen;

namespace zarnobel {

// How a cell's colour is held: the terminal's default, one of the sixteen ANSI colours, one of the
// fixed 256-colour palette's (16 to 255), or 24-bit.
enum class ColorForm { terminalDefault, ansi16, palette256, rgb };

// The palette of an indexed colour from 16 on: the 256-colour one (xterm's), or the 88-colour one
// (urxvt's) where the presenter writes for it.
struct RgbColor {
    int red;
    int green;
    int blue;
};
RgbColor fixedPaletteRgb(int index, ColorDepth depth);

class EmulatedTerminal {
  public:
    // `form` is what the presenter writes for: the colours a cell is to show are those of the
    // pen it shows (shownPen), and an index from 16 on is one of its fixed palette.
    EmulatedTerminal(int rows, int columns, PenForm form = {.depth = ColorDepth::trueColor});
    ~EmulatedTerminal();
    EmulatedTerminal(const EmulatedTerminal&) = delete;
    EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

    void feed(std::string_view bytes);
    // Feeds the bytes and tells of the first character written while the cursor stood in the
    // bottom-right cell (where a terminal without deferred wrap scrolls); empty where none was.
    std::string feedWatchingLastCell(std::string_view bytes);
    // The cell as shown, colours as PC palette numbers (defaultColor for the terminal's own).
    // Within 16 of each channel where the colour is of the fixed 256-colour palette.
    TerminalCell cell(int row, int column) const;
    // The cell's foreground and background as the terminal holds them.
    std::pair<ColorForm, ColorForm> colorForms(int row, int column) const;
    // The same with the palette index (0 to 255) or the 24-bit colour; index -1 for 24-bit and
    // for the terminal's default.
    struct HeldColor {
        int index = -1;
        RgbColor rgb{};
        bool isDefault = true;
    };
    std::pair<HeldColor, HeldColor> heldColors(int row, int column) const;
    // The first cell of the grid that does not look as the screen has it, described; empty when
    // all 2,000 look right. The grid's cell (1, 1) stands at the given terminal cell.
    std::string gridMismatch(const TextScreen& screen, int originRow = 1,
                             int originColumn = 1) const;
    // The same for every cell of the window.
    std::string mismatch(const TerminalImage& wanted) const;

  private:
    [[nodiscard]] TerminalCell shownCell(const TerminalCell& wanted) const;

    VTerm* terminal_;
    VTermScreen* screen_;
    PenForm form_;
};

// The first sequence or control byte in the bytes that the terminal does not have, or an erase
// that would leave a colour the terminal cannot erase with; empty when there is none. Beside
// UTF-8 glyphs, those of a glyph set for another locale: its switches to the alternate set and
// back, and no C1 byte.
std::string unsupportedSequence(std::string_view bytes, const TerminalCapabilities& terminal,
                                const GlyphSet& glyphs = {});

}  // namespace zarnobel
