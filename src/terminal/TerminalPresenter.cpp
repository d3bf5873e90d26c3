#include "terminal/TerminalPresenter.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "console/BoxGlyphs.h"
#include "console/Cp437.h"
#include "terminal/SmallTerminalNotice.h"

namespace zarnobel {
namespace {

constexpr TerminalCell outsideCell{U' ', defaultColor, defaultColor, false};
// Around the screen the terminal shows black, not its own background (white in a default xterm).
constexpr TerminalCell surroundCell{U' ', defaultColor, 0, false};
constexpr std::string_view beginSynchronizedUpdate = "\x1b[?2026h";
constexpr std::string_view endSynchronizedUpdate = "\x1b[?2026l";

// The probe writes a glyph of ambiguous width (the double rule) at the start of the drawn area's
// second row and asks where the cursor went: one column on where the terminal draws it narrow,
// two where wide. Not the first row, since no key is sent as a position report on a row beyond
// the first; inside the area, so that the painter repaints the two cells it may cover.
constexpr int probeAreaRow = 2;
constexpr std::string_view probeGlyph = "\u2550";
constexpr std::string_view cursorPositionRequest = "\x1b[6n";

// Where the glyphs are not all UTF-8, the full block is a blank in the block's colour: no
// character set has the block for certain, and every terminal has the colour.
TerminalCell terminalCell(const Cell& cell, const GlyphSet& glyphs) {
    const auto foreground = static_cast<std::int8_t>(cell.foreground);
    if (cell.code == cp437::fullBlock && !glyphs.utf8()) {
        return {U' ', foreground, foreground, cell.blink};
    }
    const bool blank = (cell.code == 0 || cell.code == 32 || cell.code == 255) && !cell.blink;
    return {blank ? U' ' : cp437ToUnicode(cell.code), foreground,
            static_cast<std::int8_t>(cell.background), cell.blink};
}

}  // namespace

TerminalPresenter::TerminalPresenter(TextOutput& terminal, ColorDepth depth,
                                     const TerminalCapabilities& capabilities, GlyphSet glyphs)
    : terminal_(terminal), depth_(depth), capabilities_(capabilities), glyphs_(std::move(glyphs)) {
    shown_.forget();
}

TerminalPresenter::TerminalPresenter(TextOutput& terminal, const TerminalProfile& profile)
    : TerminalPresenter(terminal, profile.depth, profile.capabilities, profile.glyphs) {}

// Everything is drawn again even at an unchanged size: a terminal that shrank and grew back
// between two looks has cut or scrolled what it showed.
void TerminalPresenter::resize(int terminalRows, int terminalColumns) {
    terminalRows_ = terminalRows;
    terminalColumns_ = terminalColumns;
    shown_.forget();
}

bool TerminalPresenter::tooSmall() const {
    return terminalRows_ < TextScreen::rows || terminalColumns_ < TextScreen::columns;
}

// Rows and columns count from 1. Call it only when tooSmall() is false, or top and left can fall
// below 1. The frame needs two spare rows and two spare columns together. With five spare rows and
// a frame, three remain: top is 3 / 2 + 1 = 2, leaving one row above and two below.
TerminalPresenter::Placement TerminalPresenter::placement() const {
    const bool framed =
        terminalRows_ >= TextScreen::rows + 2 && terminalColumns_ >= TextScreen::columns + 2;
    const int height = TextScreen::rows + (framed ? 2 : 0);
    const int width = TextScreen::columns + (framed ? 2 : 0);
    return {framed, (terminalRows_ - height) / 2 + 1, (terminalColumns_ - width) / 2 + 1, height,
            width};
}

std::string TerminalPresenter::modesReset() const {
    // Ends an update that was cut off between its two sequences, which could otherwise hold back
    // what is written next.
    return std::string(endSynchronizedUpdate) + glyphs_.exitAlternate();
}

std::string_view TerminalPresenter::frameBegin() {
    return beginSynchronizedUpdate;
}

int TerminalPresenter::rowBelowScreen() const {
    if (tooSmall()) {
        // This row lies outside the window; TerminalDisplay::farewell limits it to the last one.
        return terminalRows_ + 1;
    }
    const Placement place = placement();
    return place.top + place.height;
}

void TerminalPresenter::present(const TextScreen& screen) {
    if (tooSmall()) {
        drawNotice();
    } else {
        drawScreen(screen);
    }
    // The terminal shows the whole change at once where it knows synchronized output, so that
    // no half-drawn screen is ever seen; others ignore the mode.
    buffer_ = beginSynchronizedUpdate;
    paintTerminal(shown_, wanted_, capabilities_, depth_, glyphs_, buffer_);
    probeSent_ = false;
    if (probeWanted_ && wanted_.rows >= probeAreaRow && wanted_.columns >= 2) {
        appendProbe();
    }
    if (buffer_.size() > beginSynchronizedUpdate.size()) {
        buffer_ += endSynchronizedUpdate;
        terminal_.write(buffer_);
    }
}

void TerminalPresenter::probeAmbiguousWidth() {
    probeWanted_ = glyphs_.utf8();
}

// The question inside the present's update, and the two cells it may have covered painted again
// at once, so that nothing of it is ever seen.
void TerminalPresenter::appendProbe() {
    probeAt_ = {wanted_.top + probeAreaRow - 1, wanted_.left};
    buffer_ += "\x1b[" + std::to_string(probeAt_.row) + ";" + std::to_string(probeAt_.column) + "H";
    buffer_ += probeGlyph;
    buffer_ += cursorPositionRequest;
    shown_.image.at(probeAreaRow, 1).glyph = unknownGlyph;
    shown_.image.at(probeAreaRow, 2).glyph = unknownGlyph;
    shown_.cursor = {};
    paintTerminal(shown_, wanted_, capabilities_, depth_, glyphs_, buffer_);
    probeWanted_ = false;
    probeSent_ = true;
    answerAwaited_ = true;
}

bool TerminalPresenter::cursorReported(int row, int column) {
    if (!answerAwaited_ || row != probeAt_.row) {
        return false;
    }
    answerAwaited_ = false;
    if (column != probeAt_.column + 2) {
        return false;
    }
    glyphs_ = GlyphSet::narrowUtf8();
    invalidate();
    return true;
}

// Only the frame's area is drawn; the rest of the window is a margin that the painter keeps
// blank, black where the terminal erases in the current background.
void TerminalPresenter::drawScreen(const TextScreen& screen) {
    const Placement place = placement();
    const TerminalCell frameCell{U' ', defaultColor, static_cast<std::int8_t>(screen.border()),
                                 false};
    wanted_.reset(place.height, place.width, frameCell);
    wanted_.place(place.top, place.left, terminalRows_, terminalColumns_);
    wanted_.margin = capabilities_.backgroundErase ? surroundCell.background : defaultColor;
    const int offset = place.framed ? 1 : 0;
    for (int row = 1; row <= TextScreen::rows; ++row) {
        for (int column = 1; column <= TextScreen::columns; ++column) {
            wanted_.at(offset + row, offset + column) =
                terminalCell(screen.cell(row, column), glyphs_);
        }
    }
}

// The notice in the default colours, centred line by line and as a whole; only its lines' area
// is drawn.
void TerminalPresenter::drawNotice() {
    const std::vector<std::u32string> lines = smallTerminalNotice(terminalColumns_, terminalRows_);
    std::size_t width = 0;
    for (const std::u32string& line : lines) {
        width = std::max(width, line.size());
    }
    const int height = static_cast<int>(lines.size());
    const int top = (terminalRows_ - height) / 2 + 1;
    const int left = (terminalColumns_ - static_cast<int>(width)) / 2 + 1;
    wanted_.reset(height, static_cast<int>(width), outsideCell);
    wanted_.place(top, left, terminalRows_, terminalColumns_);
    wanted_.margin = defaultColor;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::u32string& line = lines[index];
        const int lineLeft = (terminalColumns_ - static_cast<int>(line.size())) / 2 + 1;
        for (std::size_t offset = 0; offset < line.size(); ++offset) {
            wanted_.at(static_cast<int>(index) + 1, lineLeft - left + 1 + static_cast<int>(offset))
                .glyph = line[offset];
        }
    }
}

}  // namespace zarnobel
