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

// The cells of an area of the terminal's window, row by row: the whole window, or the part of it
// that anything is drawn in. The window's cells around the area show blanks in the default
// colours, and no paint writes them: however large the window, only the area is kept.
struct TerminalImage {
    int rows = 0;
    int columns = 0;
    // The area's first row and column in the window, and the window's size.
    int top = 1;
    int left = 1;
    int windowRows = 0;
    int windowColumns = 0;
    // The background of the window's margin around an area: erased once, never written again.
    std::int8_t margin = defaultColor;
    std::vector<TerminalCell> cells;

    // The whole window of that size.
    void reset(int rowCount, int columnCount, const TerminalCell& fill);
    // Moves the area to its place in a window of that size.
    void place(int areaTop, int areaLeft, int rowsOfWindow, int columnsOfWindow);
    [[nodiscard]] bool wholeWindow() const {
        return rows == windowRows && columns == windowColumns;
    }
    [[nodiscard]] bool reachesRightEdge() const { return left + columns - 1 == windowColumns; }
    [[nodiscard]] bool reachesBottom() const { return top + rows - 1 == windowRows; }
    [[nodiscard]] bool sameArea(const TerminalImage& other) const {
        return rows == other.rows && columns == other.columns && top == other.top &&
               left == other.left && windowRows == other.windowRows &&
               windowColumns == other.windowColumns && margin == other.margin;
    }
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
    void forget();
};

// Appends to out the bytes that make the terminal show `wanted`, and brings `shown` up to date.
// Where shown holds another area (or none: forgotten), the window around wanted's area is
// cleared first. Nothing at all where nothing looks different.
void paintTerminal(ShownTerminal& shown, const TerminalImage& wanted,
                   const TerminalCapabilities& terminal, ColorDepth depth, const GlyphSet& glyphs,
                   std::string& out);

}  // namespace zarnobel
