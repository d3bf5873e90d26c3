// Works out, for each present, the bytes that turn what the terminal shows into the picture that
// is to be shown: only cells that look different, the cheapest cursor motions, pen changes of
// what differs, and erase and repeat where the terminal has them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terminal/CursorMotion.h"
#include "terminal/GlyphSet.h"
#include "terminal/PenCodes.h"
#include "terminal/TerminalCapabilities.h"
#include "terminal/TerminalCell.h"

namespace zarnobel {

// Every cell of the terminal's window, row by row.
struct TerminalImage {
    int rows = 0;
    int columns = 0;
    std::vector<TerminalCell> cells;

    void reset(int rowCount, int columnCount, const TerminalCell& fill);
    TerminalCell& at(int row, int column) {
        return cells[static_cast<std::size_t>((row - 1) * columns + column - 1)];
    }
    [[nodiscard]] const TerminalCell& at(int row, int column) const {
        return cells[static_cast<std::size_t>((row - 1) * columns + column - 1)];
    }
};

// What the terminal shows, as far as the presenter knows: its cells, its cursor and its pen.
struct ShownTerminal {
    TerminalImage image;
    CursorState cursor;
    std::optional<Pen> pen;
    bool alternate = false;  // in the alternate character set; never between two presents

    // Nothing known: after a resize, a stop or anything else that may have written to it.
    void forget(int rows, int columns);
};

// Appends to out the bytes that make the terminal show `wanted` (of the same size as shown),
// and brings `shown` up to date. Nothing at all where nothing looks different.
void paintTerminal(ShownTerminal& shown, const TerminalImage& wanted,
                   const TerminalCapabilities& terminal, ColorDepth depth, const GlyphSet& glyphs,
                   std::string& out);

}  // namespace zarnobel
