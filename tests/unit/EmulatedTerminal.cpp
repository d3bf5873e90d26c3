/*
 * Runs written terminal bytes through libvterm and compares the cells that result with the cells
 * wanted, both sides expressed as a glyph, two CGA colour numbers and a blink flag. Bytes go in
 * first and change the emulator's state; the queries then read cells back and turn libvterm's
 * colours into CGA numbers through the palette of the chosen colour depth. Wanted cells pass
 * through the same pen form, so a terminal with fewer colours is held only to what it can show. A
 * separate check uses no emulator: it parses the bytes itself, tracks the pen across colour
 * sequences, and stops at the first thing the described terminal lacks. Comparisons and checks
 * report in text, where an empty string means nothing was found.
 */
#include "EmulatedTerminal.h"

#include <vterm.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "console/CgaPalette.h"
#include "console/Cp437.h"

namespace zarnobel {
namespace {

// Lies outside the palette's index range, so a colour that matches no CGA entry stays distinct
// from all of them and shows up as this number in a mismatch text.
constexpr std::int8_t noCgaColor = 99;

// A colour of the fixed 256-colour palette's cube (16 to 231) or grey ramp (232 to 255), as
// xterm defines them (libvterm 0.1 has a cube of its own).
std::array<int, 3> paletteRgb(int index) {
    // The greys run from 8 at index 232 to 238 at index 255 in steps of 10.
    if (index >= 232) {
        const int grey = 8 + 10 * (index - 232);
        return {grey, grey, grey};
    }
    // The first step is 95 and later ones add 40, so the levels are 0, 95, 135, 175, 215 and 255.
    // The index is 16 + 36r + 6g + b: 173 gives offset 157, steps 4, 2, 1 and the colour 215, 135,
    // 95.
    const auto level = [](int step) { return step == 0 ? 0 : 55 + 40 * step; };
    const int offset = index - 16;
    return {level(offset / 36), level(offset / 6 % 6), level(offset % 6)};
}

// urxvt's 88-colour palette: a cube of four levels (16 to 79), then eight greys (80 to 87).
std::array<int, 3> palette88Rgb(int index) {
    constexpr std::array<int, 4> levels{0, 139, 205, 255};
    constexpr std::array<int, 8> greys{46, 92, 115, 139, 162, 185, 208, 231};
    if (index >= 80) {
        // The clamp keeps the lookup inside the eight greys: an index above 87 takes the last one,
        // and 84 takes the fifth, 162.
        const int grey = greys[static_cast<std::size_t>(std::min(index, 87) - 80)];
        return {grey, grey, grey};
    }
    // Four levels per channel make the index 16 + 16r + 4g + b: 45 gives offset 29, steps 1, 3, 1
    // and the colour 139, 255, 139.
    const int offset = index - 16;
    const auto level = [&](int step) { return levels[static_cast<std::size_t>(step)]; };
    return {level(offset / 16), level(offset / 4 % 4), level(offset % 4)};
}

// The CGA colour nearest to the colour: the 88-colour palette comes close to none of them.
std::int8_t nearestCgaColor(const std::array<int, 3>& color) {
    std::size_t best = 0;
    // Larger than any possible distance, which is at most 3 * 255 * 255 = 195,075, so the first
    // colour compared always replaces it.
    int bestDistance = 1 << 30;
    for (std::size_t index = 0; index < cgaRgb.size(); ++index) {
        const Rgb& rgb = cgaRgb[index];
        const auto square = [](int value) { return value * value; };
        const int distance =
            square(rgb.red - color[0]) + square(rgb.green - color[1]) + square(rgb.blue - color[2]);
        // The strict comparison leaves a tie with the lower colour number. Squared distances order
        // the colours as true distances would, so no root is needed.
        if (distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return static_cast<std::int8_t>(best);
}

// The CGA colour within a channel difference of the colour; exactly where the tolerance is 0.
std::int8_t cgaColorNear(const std::array<int, 3>& color, int tolerance) {
    for (std::size_t index = 0; index < cgaRgb.size(); ++index) {
        const Rgb& rgb = cgaRgb[index];
        // The limit holds for each channel by itself, not for their sum: with a tolerance of 16,
        // differences of 10, 5 and 16 still match, while a single difference of 17 does not.
        const auto near = [&](int wanted, int shown) {
            return std::abs(wanted - shown) <= tolerance;
        };
        if (near(rgb.red, color[0]) && near(rgb.green, color[1]) && near(rgb.blue, color[2])) {
            return static_cast<std::int8_t>(index);
        }
    }
    return noCgaColor;
}

// The fixed 256-colour palette comes within 16 of every CGA colour; no two CGA colours are as
// close to each other.
constexpr int fixedPaletteTolerance = 16;

// The CGA colour a terminal colour shows, an index from 16 on as one of the depth's palette.
std::int8_t paletteNumber(const VTermColor& color, bool isDefault, ColorDepth depth) {
    // The default has to be tested first: libvterm marks it with a flag beside the colour's
    // ordinary value, so the later tests would take it for an indexed or RGB colour.
    if (isDefault) {
        return defaultColor;
    }
    if (VTERM_COLOR_IS_INDEXED(&color) && color.indexed.idx < 16) {
        // The table leads from CGA to ANSI numbers, so it is searched backwards and the position
        // found is the CGA number. The two orders swap red and blue: ANSI 4, blue, is CGA 1.
        const auto found = std::find(cgaToAnsi.begin(), cgaToAnsi.end(), color.indexed.idx);
        return static_cast<std::int8_t>(found == cgaToAnsi.end() ? noCgaColor
                                                                 : found - cgaToAnsi.begin());
    }
    if (VTERM_COLOR_IS_INDEXED(&color) && depth == ColorDepth::palette88) {
        return nearestCgaColor(palette88Rgb(color.indexed.idx));
    }
    if (VTERM_COLOR_IS_INDEXED(&color)) {
        return cgaColorNear(paletteRgb(color.indexed.idx), fixedPaletteTolerance);
    }
    // A 24-bit colour can carry a CGA colour exactly, so no difference is tolerated here.
    return cgaColorNear({color.rgb.red, color.rgb.green, color.rgb.blue}, 0);
}

// Sorts by how the colour is stored, not by how it looks: the same grey sent as an index and as
// RGB gives two different forms. Indices from 16 on count as palette256 at every depth, the
// 88-colour one included.
ColorForm formOf(const VTermColor& color, bool isDefault) {
    if (isDefault) {
        return ColorForm::terminalDefault;
    }
    if (VTERM_COLOR_IS_INDEXED(&color)) {
        return color.indexed.idx < 16 ? ColorForm::ansi16 : ColorForm::palette256;
    }
    return ColorForm::rgb;
}

// Builds the text for mismatch messages. The stream goes back to decimal after the glyph, and the
// colours are widened to int because a stream prints an std::int8_t as a character. A yellow A on
// blue reads "U+41 fg 14 bg 1".
std::string describe(const TerminalCell& cell) {
    std::ostringstream text;
    text << "U+" << std::hex << static_cast<std::uint32_t>(cell.glyph) << std::dec << " fg "
         << int{cell.foreground} << " bg " << int{cell.background}
         << (cell.blink ? " blinking" : "");
    return text.str();
}

// Codes 0, 32 and 255 all look empty, so they are wanted as a plain space, which is also what
// cell() gives for a cell that holds no character. A blinking one is converted like any other
// code.
TerminalCell wantedCell(const Cell& cell) {
    const bool blank = (cell.code == 0 || cell.code == 32 || cell.code == 255) && !cell.blink;
    return {blank ? U' ' : cp437ToUnicode(cell.code), static_cast<std::int8_t>(cell.foreground),
            static_cast<std::int8_t>(cell.background), cell.blink};
}

}  // namespace

// The index must be 16 or more, since both palettes subtract 16 to reach their cube. Every depth
// other than palette88 gets the 256-colour values.
RgbColor fixedPaletteRgb(int index, ColorDepth depth) {
    const std::array<int, 3> rgb =
        depth == ColorDepth::palette88 ? palette88Rgb(index) : paletteRgb(index);
    return {rgb[0], rgb[1], rgb[2]};
}

// Reduces a wanted cell to what the pen form can show, so that a colour the form has to replace is
// not reported as a mismatch. A cell with a default colour on either side passes unchanged, and
// otherwise only the colours come from the pen; glyph and blink stay as wanted.
TerminalCell EmulatedTerminal::shownCell(const TerminalCell& wanted) const {
    if (wanted.foreground == defaultColor || wanted.background == defaultColor) {
        return wanted;
    }
    const Pen pen = shownPen({wanted.foreground, wanted.background, wanted.blink}, form_);
    return {wanted.glyph, pen.foreground, pen.background, wanted.blink};
}

// The screen is obtained from the terminal in the initialiser list, which works because terminal_
// is declared before screen_. UTF-8 decoding is switched on before any byte arrives, and the hard
// reset gives a blank grid to start from.
EmulatedTerminal::EmulatedTerminal(int rows, int columns, PenForm form)
    : terminal_(vterm_new(rows, columns)), screen_(vterm_obtain_screen(terminal_)), form_(form) {
    vterm_set_utf8(terminal_, 1);
    vterm_screen_reset(screen_, 1);
}

// The screen belongs to the terminal and is freed with it, so screen_ must not be freed
// separately.
EmulatedTerminal::~EmulatedTerminal() {
    vterm_free(terminal_);
}

// The parser keeps its state between calls, so a sequence may be split over two feeds.
void EmulatedTerminal::feed(std::string_view bytes) {
    vterm_input_write(terminal_, bytes.data(), bytes.size());
}

// Feeds one byte at a time, because the cursor has to be read before each character moves it.
// After the first find the rest is still fed, so the screen ends up as feed() would leave it.
std::string EmulatedTerminal::feedWatchingLastCell(std::string_view bytes) {
    int rows = 0;
    int columns = 0;
    vterm_get_size(terminal_, &rows, &columns);
    VTermState* state = vterm_obtain_state(terminal_);
    bool inSequence = false;
    std::string found;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte == 0x1b) {
            inSequence = true;
        } else if (inSequence) {
            // Bytes below 0x40 are parameters or intermediates and '[' opens a CSI; any other byte
            // ends the sequence. In ESC [ 3 1 m the 'm' is the last byte not counted as a
            // character.
            inSequence = byte < 0x40 || byte == '[';
        } else if (found.empty() && byte >= 0x20 && (byte < 0x80 || byte >= 0xc0)) {
            VTermPos cursor;
            vterm_state_get_cursorpos(state, &cursor);
            // libvterm counts rows and columns from 0, so on 25 by 80 the last cell is 24, 79.
            // UTF-8 continuation bytes never get here, so a glyph is judged once, at its lead
            // byte.
            if (cursor.row == rows - 1 && cursor.col == columns - 1) {
                found = "a character written in the last cell at " + std::to_string(at);
            }
        }
        vterm_input_write(terminal_, bytes.data() + at, 1);
    }
    return found;
}

// Rows and columns count from 1 here and from 0 in libvterm. An empty cell has no first character
// and is given as a space; combining characters after the first are left out.
TerminalCell EmulatedTerminal::cell(int row, int column) const {
    VTermScreenCell raw{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw);
    const char32_t glyph = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
    return {glyph, paletteNumber(raw.fg, VTERM_COLOR_IS_DEFAULT_FG(&raw.fg), form_.depth),
            paletteNumber(raw.bg, VTERM_COLOR_IS_DEFAULT_BG(&raw.bg), form_.depth),
            raw.attrs.blink != 0};
}

std::pair<ColorForm, ColorForm> EmulatedTerminal::colorForms(int row, int column) const {
    VTermScreenCell raw{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw);
    return {formOf(raw.fg, VTERM_COLOR_IS_DEFAULT_FG(&raw.fg)),
            formOf(raw.bg, VTERM_COLOR_IS_DEFAULT_BG(&raw.bg))};
}

std::pair<EmulatedTerminal::HeldColor, EmulatedTerminal::HeldColor> EmulatedTerminal::heldColors(
    int row, int column) const {
    VTermScreenCell raw{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw);
    // A default colour keeps HeldColor's initial values. An indexed one leaves rgb at zero, so its
    // actual colour has to come from fixedPaletteRgb.
    const auto held = [](const VTermColor& color, bool isDefault) {
        if (isDefault) {
            return HeldColor{};
        }
        if (VTERM_COLOR_IS_INDEXED(&color)) {
            return HeldColor{color.indexed.idx, {}, false};
        }
        return HeldColor{-1, {color.rgb.red, color.rgb.green, color.rgb.blue}, false};
    };
    return {held(raw.fg, VTERM_COLOR_IS_DEFAULT_FG(&raw.fg)),
            held(raw.bg, VTERM_COLOR_IS_DEFAULT_BG(&raw.bg))};
}

// Goes row by row and stops at the first difference. The position in the text is the grid's, not
// the terminal's: with origin 4, 11 the grid's cell 1, 1 is read from terminal cell 4, 11.
std::string EmulatedTerminal::gridMismatch(const TextScreen& screen, int originRow,
                                           int originColumn) const {
    for (int row = 1; row <= TextScreen::rows; ++row) {
        for (int column = 1; column <= TextScreen::columns; ++column) {
            const TerminalCell wanted = shownCell(wantedCell(screen.cell(row, column)));
            const TerminalCell shown = cell(originRow + row - 1, originColumn + column - 1);
            if (!looksSame(shown, wanted)) {
                return "grid cell " + std::to_string(row) + "," + std::to_string(column) +
                       " shows " + describe(shown) + ", wanted " + describe(wanted);
            }
        }
    }
    return "";
}

// The image already holds terminal cells, so unlike in gridMismatch no CP437 conversion is needed,
// and its cells may have default colours.
std::string EmulatedTerminal::mismatch(const TerminalImage& wanted) const {
    for (int row = 1; row <= wanted.rows; ++row) {
        for (int column = 1; column <= wanted.columns; ++column) {
            const TerminalCell shown = cell(row, column);
            const TerminalCell expected = shownCell(wanted.at(row, column));
            if (!looksSame(shown, expected)) {
                return "cell " + std::to_string(row) + "," + std::to_string(column) + " shows " +
                       describe(shown) + ", wanted " + describe(expected);
            }
        }
    }
    return "";
}

namespace {

// Follows the SGR parameters far enough to know whether the background is the default one,
// whether the pen blinks, and whether a terminal that shows bright foregrounds as bold (the Linux
// console: 90 to 97 and bright RGB colours turn bold on, 30 to 37 and 39 leave it) would show a
// dark foreground bright.
struct PenTracker {
    bool defaultBackground = true;
    bool blink = false;
    bool bold = false;
    bool darkForeground = true;

    // Parameters take effect from left to right, as in a terminal. Colour arguments must be
    // skipped with their introducer: in 38;5;22 the 5 would otherwise turn blink on and the 22
    // turn bold off.
    void apply(const std::vector<int>& parameters) {
        for (std::size_t index = 0; index < parameters.size(); ++index) {
            const int value = parameters[index];
            if (value == 0) {
                defaultBackground = true;
                blink = false;
                bold = false;
                darkForeground = true;
            } else if (value == 22) {
                bold = false;
            } else if ((value >= 30 && value <= 37) || value == 39) {
                darkForeground = true;
            } else if (value >= 90 && value <= 97) {
                bold = true;
                darkForeground = false;
            } else if (value == 38 && index + 2 < parameters.size() && parameters[index + 1] == 5) {
                applyRgb(paletteRgb(parameters[index + 2]));
                index += 2;
            } else if (value == 38 && index + 4 < parameters.size()) {
                applyRgb({parameters[index + 2], parameters[index + 3], parameters[index + 4]});
                index += 4;
            } else if (value == 5) {
                blink = true;
            } else if (value == 25) {
                blink = false;
            } else if ((value >= 40 && value <= 47) || (value >= 100 && value <= 107)) {
                defaultBackground = false;
            } else if (value == 49) {
                defaultBackground = true;
            } else if (value == 48) {
                defaultBackground = false;
                // Skips 5 and an index, or 2 and three channels. Without this the last number of
                // 48;5;0 would count as a reset and make the background the default again.
                index += index + 1 < parameters.size() && parameters[index + 1] == 5 ? 2 : 4;
            }
        }
    }

    // The console takes an RGB foreground as bold where it is bright, and a dim grey as bold
    // black; any other leaves bold off.
    void applyRgb(const std::array<int, 3>& rgb) {
        const int brightest = std::max({rgb[0], rgb[1], rgb[2]});
        const bool grey = rgb[0] == rgb[1] && rgb[1] == rgb[2];
        // Examples: 255, 255, 85 is bold for its brightness and 85, 85, 85 as a dim grey, while
        // 170, 85, 0, the grey 170 and black are not. darkForeground is the opposite of bold, so
        // an RGB foreground alone never gives the refused pair.
        bold = brightest > 0xaa || (grey && brightest > 0 && brightest <= 0x55);
        darkForeground = !bold;
    }
};

}  // namespace

// Walks the bytes once with a fresh pen, so they are judged as if they began with default colours
// and blink off. Offsets in the messages count from 0.
std::string unsupportedSequence(std::string_view bytes, const TerminalCapabilities& terminal,
                                const GlyphSet& glyphs) {
    PenTracker pen;
    bool lastCharacterAscii = false;  // what a REP repeats; terminfo's rep carries one byte
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        bool switched = false;
        for (const std::string& shift : {glyphs.enterAlternate(), glyphs.exitAlternate()}) {
            // An empty shift must be passed over because every string starts with it. These
            // switches are taken before the escape tests below, which would refuse one that is not
            // a CSI.
            if (!switched && !shift.empty() && bytes.substr(at).starts_with(shift)) {
                at += shift.size() - 1;
                switched = true;
            }
        }
        if (switched) {
            continue;
        }
        // In a single-byte locale these values are control codes. In UTF-8 they are ordinary
        // continuation bytes, so the test applies only without it.
        if (!glyphs.utf8() && byte >= 0x80 && byte < 0xA0) {
            return "C1 byte " + std::to_string(byte) + " at " + std::to_string(at);
        }
        if (byte != 0x1b && byte >= 0x20) {
            lastCharacterAscii = byte < 0x7f;
        }
        // A line feed not after a carriage return keeps its column only where the output's
        // post-processing is off.
        if (byte == '\n' && !terminal.lineFeedKeepsColumn && (at == 0 || bytes[at - 1] != '\r')) {
            return "a line feed without a carriage return at " + std::to_string(at);
        }
        if (byte == '\r' || byte == '\n' || byte == '\b' || byte == '\a') {
            continue;
        }
        if (byte != 0x1b) {
            if (byte < 0x20 || byte == 0x7f) {
                return "control byte " + std::to_string(byte) + " at " + std::to_string(at);
            }
            continue;
        }
        if (at + 1 >= bytes.size() || bytes[at + 1] != '[') {
            return "an escape that starts no CSI at " + std::to_string(at);
        }
        // The cursor is hidden and shown again with DEC private modes, and a present is framed
        // by synchronized output.
        if (bytes.substr(at + 2).starts_with("?25l") || bytes.substr(at + 2).starts_with("?25h")) {
            // The sequence has six bytes; the loop's own increment steps over the last one. The
            // eight-byte frame marks below need 7 in the same way.
            at += 5;
            continue;
        }
        if (bytes.substr(at + 2).starts_with("?2026h") ||
            bytes.substr(at + 2).starts_with("?2026l")) {
            at += 7;
            continue;
        }
        // Starts with one zero so that a missing parameter counts as 0: ESC[m is a full reset, and
        // 1;;3 gives 1, 0, 3.
        std::vector<int> parameters{0};
        std::size_t end = at + 2;
        for (; end < bytes.size() && (std::isdigit(bytes[end]) || bytes[end] == ';'); ++end) {
            if (bytes[end] == ';') {
                parameters.push_back(0);
            } else {
                parameters.back() = parameters.back() * 10 + (bytes[end] - '0');
            }
        }
        if (end >= bytes.size()) {
            return "an unfinished CSI at " + std::to_string(at);
        }
        // The scan stops at the first byte that is neither a digit nor a semicolon. A private mode
        // other than those passed above therefore has '?' as its final byte and is refused.
        const char final = bytes[end];
        const std::string sequence(bytes.substr(at, end - at + 1));
        const bool erase = final == 'K' || final == 'J' || final == 'X';
        // ECMA-48's own: cursor position, colours, and the report of where the cursor is.
        const bool allowed =
            final == 'H' || final == 'm' || sequence == "\x1b[6n" ||
            (final == 'K' && terminal.eraseLine) || (final == 'J' && terminal.eraseDisplay) ||
            (final == 'X' && terminal.eraseCharacters) ||
            (final == 'b' && terminal.repeatCharacter) ||
            (final == 'G' && terminal.columnAddress) || (final == 'd' && terminal.rowAddress) ||
            (final == 'C' && terminal.cursorForward) || (final == '@' && terminal.insertCharacter);
        if (!allowed) {
            return "ESC" + sequence.substr(1) + " at " + std::to_string(at);
        }
        // Nothing written yet also counts as not ASCII, so a repeat at the very start is refused
        // unless any glyph may be repeated.
        if (final == 'b' && !lastCharacterAscii && !terminal.repeatAnyGlyph) {
            return "ESC" + sequence.substr(1) + " after a character that is not ASCII at " +
                   std::to_string(at);
        }
        // Without background erase a terminal clears to its default colour, so erasing is accepted
        // only while the pen's background is that default.
        if (erase && !pen.defaultBackground && !terminal.backgroundErase) {
            return "ESC" + sequence.substr(1) + " in a non-default background at " +
                   std::to_string(at);
        }
        if (erase && pen.blink) {
            return "ESC" + sequence.substr(1) + " with blink on at " + std::to_string(at);
        }
        // The whole sequence is applied before the check, so only its end state matters: 93
        // followed by 31 leaves a dark colour bold and is reported, while 93 followed by 22;31
        // passes.
        if (final == 'm') {
            pen.apply(parameters);
            if (terminal.brightIsBold && pen.bold && pen.darkForeground) {
                return "ESC" + sequence.substr(1) + " leaves a dark foreground bold at " +
                       std::to_string(at);
            }
        }
        // Jumps to the final byte so that the sequence's own digits and letters are not taken for
        // written characters.
        at = end;
    }
    return "";
}

}  // namespace zarnobel
