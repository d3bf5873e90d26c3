/*
 * Lays text on the grid or passes it to a stream, a choice fixed at construction. On the grid,
 * print first checks whether the whole text fits on the row, then hands each code to writeCode or
 * control, and lineEnd scrolls rows 1 to 24 only. On a stream the same fit rule runs on a separate
 * column count, and the grid and its cursor stay untouched. Colours apply to cells written or
 * blanked after they are set, not to those already there. Plain console output bypasses these
 * rules and scrolls all 25 rows.
 */
#include "console/TextScreen.h"

#include <cstdint>
#include <string>

#include "console/ControlCodes.h"
#include "console/FatalError.h"

namespace zarnobel {
namespace {

constexpr int lastTextRow = 24;  // rows 1 to 24 scroll; row 25 never does
constexpr int tabStopWidth = 8;

// Only a foreground may carry the blink offset on top of its colour number; setColors holds the
// background and the border to the plain colours.
constexpr int highestForeground = colorNumber(Color::brightWhite) + blinkOffset;
constexpr int highestBackground = colorNumber(Color::brightWhite);

bool inRange(std::optional<Color> value, int highest) {
    return !value || (colorNumber(*value) >= 0 && colorNumber(*value) <= highest);
}

// The stops are columns 1, 9, 17 and so on up to 73, and the position past column 80.
bool atTabStop(int column) {
    return column == TextScreen::endOfRow || (column - 1) % tabStopWidth == 0;
}

// The fit rule: a text longer than the room left on its row starts on the next one. On a stream
// the column may have passed the row's end, leaving negative room; an empty text never moves.
bool fitsOnlyAfterLineEnd(std::string_view text, int column) {
    // At column 71 the room is 10: a text of 10 stays and one of 11 moves. At column 1 moving
    // gains nothing, so a text over 80 long starts there and wraps as it is written.
    const int room = TextScreen::endOfRow - column;
    return !text.empty() && static_cast<int>(text.size()) > room && column != 1;
}

// The control codes the screen acts on (bell, tab, cursor moves and the form feed) go to a
// stream as they are; every other code is a glyph on the screen, and goes as that glyph in the
// stream's encoding, so that no text reaches a terminal behind the stream as a control sequence.
bool streamsAsItself(unsigned char code) {
    constexpr std::uint32_t actedOn =
        1u << 7 | 1u << 9 | 1u << 11 | 1u << 12 | 1u << 28 | 1u << 29 | 1u << 30 | 1u << 31;
    return code < 32 && ((actedOn >> code) & 1u) != 0;
}

}  // namespace

void TextScreen::clear() {
    if (!stream_) {  // in stream mode no grid is shown
        blankRows(1, rows);
    }
    cursorRow_ = 1;
    cursorColumn_ = 1;
}

void TextScreen::setColors(std::optional<Color> foreground, std::optional<Color> background,
                           std::optional<Color> border) {
    if (!foreground && !background && !border) {
        fatalError(ErrorNumber::illegalFunctionCall);
    }
    // All three values are checked before any is stored.
    if (!inRange(foreground, highestForeground) || !inRange(background, highestBackground) ||
        !inRange(border, highestBackground)) {
        fatalError(ErrorNumber::illegalFunctionCall);
    }
    foreground_ = foreground ? colorNumber(*foreground) : foreground_;
    background_ = background ? colorNumber(*background) : background_;
    border_ = border ? colorNumber(*border) : border_;
}

void TextScreen::locate(int row, int column) {
    if (row < 1 || row > rows || column < 1 || column > columns) {
        fatalError(ErrorNumber::illegalFunctionCall);
    }
    cursorRow_ = row;
    cursorColumn_ = column;
}

void TextScreen::print(std::string_view text) {
    if (stream_) {
        printToStream(text);
    } else {
        printToGrid(text);
    }
}

void TextScreen::printLine(std::string_view text) {
    print(text);
    if (stream_) {
        stream_->write("\r\n");
        streamColumn_ = 1;
    } else {
        lineEnd();
    }
}

// Unlike locate, this does not check the position: it must lie on the grid, because later writes
// index the grid with it.
void TextScreen::placeCursorAtStart(int row, int column) {
    cursorRow_ = row;
    cursorColumn_ = column;
}

void TextScreen::writeConsoleOutput(std::string_view text) {
    for (const char character : text) {
        if (character == '\r') {
            cursorColumn_ = 1;
        } else if (character == '\n') {
            consoleNewRow();
        } else {
            // An earlier print may have left the cursor past column 80, a position that is not a
            // cell.
            if (cursorColumn_ > columns) {
                cursorColumn_ = 1;
                consoleNewRow();
            }
            grid_[cursorRow_ - 1][cursorColumn_ - 1].code = static_cast<std::uint8_t>(character);
            if (++cursorColumn_ > columns) {
                cursorColumn_ = 1;
                consoleNewRow();
            }
        }
    }
}

void TextScreen::consoleNewRow() {
    if (cursorRow_ < rows) {
        ++cursorRow_;
        return;
    }
    // Going from the top down copies each row before it is overwritten.
    for (int row = 1; row < rows; ++row) {
        grid_[row - 1] = grid_[row];
    }
    blankRows(rows, rows);
}

int TextScreen::takeBellRequests() {
    const int requests = bellRequests_;
    bellRequests_ = 0;
    return requests;
}

void TextScreen::printToGrid(std::string_view text) {
    // The fit rule measures the whole text, control codes included, before anything is written.
    if (fitsOnlyAfterLineEnd(text, cursorColumn_)) {
        lineEnd();
    }
    for (const char character : text) {
        const auto code = static_cast<unsigned char>(character);
        if (code < 32 || code == 127) {
            control(code);
        } else {
            writeCode(code);
        }
    }
}

void TextScreen::printToStream(std::string_view text) {
    if (fitsOnlyAfterLineEnd(text, streamColumn_)) {
        stream_->write("\r\n");
        streamColumn_ = 1;
    }
    std::string bytes;
    bytes.reserve(text.size());
    for (const char character : text) {
        const auto code = static_cast<unsigned char>(character);
        // Each of the two characters is a full line end by itself, as in control, so a pair of
        // them gives two.
        if (code == '\r' || code == '\n') {
            bytes += "\r\n";
            streamColumn_ = 1;
            continue;
        }
        if (streamsAsItself(code)) {
            bytes += character;
        } else {
            bytes += encoding_->bytesOf(code);
        }
        // Counts one column per code, however many bytes its glyph takes in the encoding.
        ++streamColumn_;
    }
    stream_->write(bytes);
}

void TextScreen::writeCode(unsigned char code) {
    // The wrap waits for the next glyph. A text that ends in column 80 leaves the cursor at 81, so
    // the line end that follows moves down one row, not two.
    if (cursorColumn_ == endOfRow) {
        lineEnd();
    }
    Cell& target = grid_[cursorRow_ - 1][cursorColumn_ - 1];
    target.code = code;
    // Foreground 20 is stored as colour 4 with blink on, and background 9 as colour 1.
    target.foreground = static_cast<std::uint8_t>(foreground_ % 16);
    target.background = static_cast<std::uint8_t>(background_ % 8);
    target.blink = foreground_ >= 16;
    ++cursorColumn_;
}

void TextScreen::control(unsigned char code) {
    switch (code) {
        case control::bell:
            ++bellRequests_;
            break;
        case control::tab:
            // Writes at least one space, so a tab at a stop goes on to the next: from column 1 it
            // fills 1 to 8 and ends at 9.
            do {
                writeCode(32);
            } while (!atTabStop(cursorColumn_));
            break;
        case control::lineFeed:
        case control::carriageReturn:
            lineEnd();
            break;
        case control::home:
            cursorRow_ = 1;
            cursorColumn_ = 1;
            break;
        case control::formFeed:
            // Row 25 keeps its text here, whereas clear blanks it too.
            blankRows(1, lastTextRow);
            cursorRow_ = 1;
            cursorColumn_ = 1;
            break;
        case control::cursorRight:
            if (cursorColumn_ < columns) {
                // At the end of row 24 or 25 the cursor stays where it is, as cursor moves never
                // scroll.
                ++cursorColumn_;
            } else if (cursorRow_ < lastTextRow) {
                ++cursorRow_;
                cursorColumn_ = 1;
            }
            break;
        case control::cursorLeft:
            if (cursorColumn_ > 1) {
                --cursorColumn_;
            } else if (cursorRow_ != 1 && cursorRow_ != rows) {
                --cursorRow_;
                cursorColumn_ = columns;
            }
            break;
        case control::cursorUp:
            if (cursorRow_ != 1 && cursorRow_ != rows) {
                --cursorRow_;
            }
            break;
        case control::cursorDown:
            if (cursorRow_ < lastTextRow) {
                ++cursorRow_;
            }
            break;
        default:
            writeCode(code);
            break;
    }
}

// From row 25 the cursor goes back to row 24 and rows 1 to 24 scroll, so the text continues at row
// 24, column 1, and row 25 stands still.
void TextScreen::lineEnd() {
    cursorColumn_ = 1;
    if (cursorRow_ == rows) {
        cursorRow_ = lastTextRow;
    }
    if (cursorRow_ == lastTextRow) {
        scroll();
    } else {
        ++cursorRow_;
    }
}

void TextScreen::scroll() {
    for (int row = 1; row < lastTextRow; ++row) {
        grid_[row - 1] = grid_[row];
    }
    blankRows(lastTextRow, lastTextRow);
}

void TextScreen::blankRows(int firstRow, int lastRow) {
    const Cell blankCell = currentBlank();
    for (int row = firstRow; row <= lastRow; ++row) {
        grid_[row - 1].fill(blankCell);
    }
}

Cell TextScreen::currentBlank() const {
    // Blanks take the current colours, so clearing or scrolling also paints the background.
    return Cell{.code = 32,
                .foreground = static_cast<std::uint8_t>(foreground_ % 16),
                .background = static_cast<std::uint8_t>(background_ % 8),
                .blink = foreground_ >= 16};
}

std::string glyph(int code) {
    return glyphs(code, 1);
}

// The count must be zero or more; zero gives an empty text.
std::string glyphs(int code, int count) {
    if (code < 0 || code > 255) {
        fatalError(ErrorNumber::illegalFunctionCall);
    }
    // Codes from 128 up may be negative as char, so printing casts each character back to unsigned
    // before using it.
    return std::string(static_cast<std::size_t>(count), static_cast<char>(code));
}

}  // namespace zarnobel
