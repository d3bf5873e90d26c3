#include "terminal/TerminalPresenter.h"

#include <string_view>
#include <utility>

#include "console/BoxGlyphs.h"
#include "console/Cp437.h"
#include "terminal/SmallTerminalNotice.h"

namespace zarnobel {
namespace {

constexpr TerminalCell outsideCell{U' ', defaultColor, defaultColor, false};
constexpr std::string_view beginSynchronizedUpdate = "\x1b[?2026h";
constexpr std::string_view endSynchronizedUpdate = "\x1b[?2026l";

// The probe writes a glyph of ambiguous width (the double rule) at the start of a row and asks
// where the cursor went: column 2 where the terminal draws it narrow, 3 where wide. Row 2, since
// no key is sent as a position report on a row beyond the first.
constexpr int probeRow = 2;
constexpr int probeColumnAfterWide = 3;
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
    shown_.forget(terminalRows_, terminalColumns_);
}

TerminalPresenter::TerminalPresenter(TextOutput& terminal, const TerminalProfile& profile)
    : TerminalPresenter(terminal, profile.depth, profile.capabilities, profile.glyphs) {}

// Everything is drawn again even at an unchanged size: a terminal that shrank and grew back
// between two looks has cut or scrolled what it showed.
void TerminalPresenter::resize(int terminalRows, int terminalColumns) {
    terminalRows_ = terminalRows;
    terminalColumns_ = terminalColumns;
    shown_.forget(terminalRows_, terminalColumns_);
}

bool TerminalPresenter::tooSmall() const {
    return terminalRows_ < TextScreen::rows || terminalColumns_ < TextScreen::columns;
}

TerminalPresenter::Placement TerminalPresenter::placement() const {
    const bool framed =
        terminalRows_ >= TextScreen::rows + 2 && terminalColumns_ >= TextScreen::columns + 2;
    const int height = TextScreen::rows + (framed ? 2 : 0);
    const int width = TextScreen::columns + (framed ? 2 : 0);
    return {framed, (terminalRows_ - height) / 2 + 1, (terminalColumns_ - width) / 2 + 1, height,
            width};
}

std::string TerminalPresenter::modesReset() const {
    return std::string(endSynchronizedUpdate) + glyphs_.exitAlternate();
}

int TerminalPresenter::rowBelowScreen() const {
    if (tooSmall()) {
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
    if (probeWanted_ && terminalRows_ >= probeRow && terminalColumns_ >= probeColumnAfterWide) {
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
    buffer_ += "\x1b[" + std::to_string(probeRow) + ";1H";
    buffer_ += probeGlyph;
    buffer_ += cursorPositionRequest;
    shown_.image.at(probeRow, 1).glyph = unknownGlyph;
    shown_.image.at(probeRow, 2).glyph = unknownGlyph;
    shown_.cursor = {};
    paintTerminal(shown_, wanted_, capabilities_, depth_, glyphs_, buffer_);
    probeWanted_ = false;
    probeSent_ = true;
    answerAwaited_ = true;
}

bool TerminalPresenter::cursorReported(int row, int column) {
    if (!answerAwaited_ || row != probeRow) {
        return false;
    }
    answerAwaited_ = false;
    if (column != probeColumnAfterWide) {
        return false;
    }
    glyphs_ = GlyphSet::narrowUtf8();
    invalidate();
    return true;
}

void TerminalPresenter::drawScreen(const TextScreen& screen) {
    wanted_.reset(terminalRows_, terminalColumns_, outsideCell);
    const Placement place = placement();
    if (place.framed) {
        const TerminalCell frameCell{U' ', defaultColor, static_cast<std::int8_t>(screen.border()),
                                     false};
        for (int row = place.top; row < place.top + place.height; ++row) {
            for (int column = place.left; column < place.left + place.width; ++column) {
                wanted_.at(row, column) = frameCell;
            }
        }
    }
    const int offset = place.framed ? 1 : 0;
    for (int row = 1; row <= TextScreen::rows; ++row) {
        for (int column = 1; column <= TextScreen::columns; ++column) {
            wanted_.at(place.top + offset + row - 1, place.left + offset + column - 1) =
                terminalCell(screen.cell(row, column), glyphs_);
        }
    }
}

// The notice in the default colours, centred line by line and as a whole.
void TerminalPresenter::drawNotice() {
    wanted_.reset(terminalRows_, terminalColumns_, outsideCell);
    const std::vector<std::u32string> lines = smallTerminalNotice(terminalColumns_, terminalRows_);
    const int top = (terminalRows_ - static_cast<int>(lines.size())) / 2 + 1;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::u32string& line = lines[index];
        const int left = (terminalColumns_ - static_cast<int>(line.size())) / 2 + 1;
        for (std::size_t offset = 0; offset < line.size(); ++offset) {
            wanted_.at(top + static_cast<int>(index), left + static_cast<int>(offset)).glyph =
                line[offset];
        }
    }
}

}  // namespace zarnobel
