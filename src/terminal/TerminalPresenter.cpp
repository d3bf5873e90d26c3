#include "terminal/TerminalPresenter.h"

#include <string_view>

#include "console/CgaPalette.h"
#include "console/Cp437.h"
#include "console/Utf8.h"

namespace zarnobel {
namespace {

constexpr std::string_view resetStyle = "\x1b[0m";
constexpr std::string_view eraseDisplay = "\x1b[2J";
constexpr std::string_view notice =
    "Zarnobel needs a terminal of at least 80 columns and 25 rows. Please enlarge this window.";

void appendNumber(std::string& out, int value) {
    out += std::to_string(value);
}

void appendColor(std::string& out, ColorDepth depth, int color, bool background) {
    if (depth == ColorDepth::trueColor) {
        const Rgb rgb = cgaRgb[color];
        out += background ? "48;2;" : "38;2;";
        appendNumber(out, rgb.red);
        out += ';';
        appendNumber(out, rgb.green);
        out += ';';
        appendNumber(out, rgb.blue);
        return;
    }
    const int ansi = cgaToAnsi[color];
    const int base = ansi < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
    appendNumber(out, base + ansi % 8);
}

}  // namespace

TerminalPresenter::TerminalPresenter(TextOutput& terminal, ColorDepth depth)
    : terminal_(terminal), depth_(depth) {}

// Everything is drawn again even at an unchanged size: a terminal that shrank and grew back
// between two looks has cut or scrolled what it showed.
void TerminalPresenter::resize(int terminalRows, int terminalColumns) {
    terminalRows_ = terminalRows;
    terminalColumns_ = terminalColumns;
    shownValid_ = false;
    noticeShown_ = false;
}

bool TerminalPresenter::tooSmall() const {
    return terminalRows_ < TextScreen::rows || terminalColumns_ < TextScreen::columns;
}

bool TerminalPresenter::hasFrame() const {
    return terminalRows_ >= TextScreen::rows + 2 && terminalColumns_ >= TextScreen::columns + 2;
}

int TerminalPresenter::rowBelowScreen() const {
    if (tooSmall()) {
        return terminalRows_ + 1;
    }
    return TextScreen::rows + (hasFrame() ? 3 : 1);
}

void TerminalPresenter::present(const TextScreen& screen) {
    buffer_.clear();
    if (tooSmall()) {
        if (!noticeShown_) {
            showNotice();
        }
    } else {
        if (!shownValid_) {
            repaintAll();
        }
        if (hasFrame() && shownBorder_ != screen.border()) {
            drawFrame(screen.border());
        }
        presentCells(screen);
    }
    if (!buffer_.empty()) {
        terminal_.write(buffer_);
    }
}

void TerminalPresenter::showNotice() {
    buffer_ += resetStyle;
    buffer_ += eraseDisplay;
    style_.reset();
    cursorRow_ = 0;
    moveTo(1, 1);
    // Word wrapping is the terminal's here: the notice is plain text in a window of unknown width.
    buffer_ += notice;
    cursorRow_ = 0;
    noticeShown_ = true;
    shownValid_ = false;
}

void TerminalPresenter::repaintAll() {
    buffer_ += resetStyle;
    buffer_ += eraseDisplay;
    style_.reset();
    cursorRow_ = 0;
    shownBorder_.reset();
}

void TerminalPresenter::drawFrame(int border) {
    const Cell frameCell{
        .code = 32, .foreground = 0, .background = static_cast<std::uint8_t>(border)};
    const int lastRow = TextScreen::rows + 2;
    const int lastColumn = TextScreen::columns + 2;
    for (int column = 1; column <= lastColumn; ++column) {
        writeCell(1, column, frameCell);
        writeCell(lastRow, column, frameCell);
    }
    for (int row = 2; row < lastRow; ++row) {
        writeCell(row, 1, frameCell);
        writeCell(row, lastColumn, frameCell);
    }
    shownBorder_ = border;
}

void TerminalPresenter::presentCells(const TextScreen& screen) {
    const int offset = hasFrame() ? 1 : 0;
    for (int row = 1; row <= TextScreen::rows; ++row) {
        for (int column = 1; column <= TextScreen::columns; ++column) {
            const Cell& cell = screen.cell(row, column);
            Cell& shown = shown_[row - 1][column - 1];
            if (shownValid_ && shown == cell) {
                continue;
            }
            writeCell(row + offset, column + offset, cell);
            shown = cell;
        }
    }
    shownValid_ = true;
}

void TerminalPresenter::writeCell(int row, int column, const Cell& cell) {
    moveTo(row, column);
    setStyle(cell.foreground, cell.background, cell.blink);
    appendUtf8(buffer_, cp437ToUnicode(cell.code));
    // Past the last column the terminal's cursor waits to wrap; move explicitly next time.
    cursorColumn_ = column < terminalColumns_ ? column + 1 : 0;
}

void TerminalPresenter::moveTo(int terminalRow, int terminalColumn) {
    if (terminalRow == cursorRow_ && terminalColumn == cursorColumn_) {
        return;
    }
    buffer_ += "\x1b[";
    appendNumber(buffer_, terminalRow);
    buffer_ += ';';
    appendNumber(buffer_, terminalColumn);
    buffer_ += 'H';
    cursorRow_ = terminalRow;
    cursorColumn_ = terminalColumn;
}

void TerminalPresenter::setStyle(int foreground, int background, bool blink) {
    std::string style = "\x1b[0;";
    if (blink) {
        style += "5;";
    }
    appendColor(style, depth_, foreground, false);
    style += ';';
    appendColor(style, depth_, background, true);
    style += 'm';
    if (style_ != style) {
        buffer_ += style;
        style_ = std::move(style);
    }
}

}  // namespace zarnobel
