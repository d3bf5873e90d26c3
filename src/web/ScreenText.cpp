#include "web/ScreenText.h"

#include "console/Cp437.h"
#include "console/Utf8.h"

namespace zarnobel {
namespace {

// Codes 0, 32 and 255 show as blanks, and so does a glyph in its own background colour.
char32_t characterOf(const Cell& cell) {
    return cell.foreground == cell.background ? U' ' : cp437ToUnicode(cell.code);
}

}  // namespace

std::string screenText(const TextScreen::Grid& grid) {
    std::string text;
    for (std::size_t row = 0; row < grid.size(); ++row) {
        if (row > 0) {
            text += '\n';
        }
        std::string line;
        std::size_t kept = 0;  // the line's length up to its last non-blank character
        for (const Cell& cell : grid[row]) {
            const char32_t character = characterOf(cell);
            appendUtf8(line, character);
            if (character != U' ') {
                kept = line.size();
            }
        }
        line.resize(kept);
        text += line;
    }
    return text;
}

}  // namespace zarnobel
