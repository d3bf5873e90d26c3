/*
 * Builds the shortest byte sequence that takes the cursor to a given row and column. The absolute
 * position, which works from anywhere, is the first candidate and the only one when the start is
 * unknown. Moves along the row, down by line feeds or straight to a row are then offered against
 * it, as far as the terminal's capabilities and a pending wrap allow. Rows and columns count from
 * 1, and the target must lie on the screen, since a line feed in the last row scrolls.
 */
#include "terminal/CursorMotion.h"

namespace zarnobel {
namespace {

constexpr int maxBackspaces = 3;
constexpr int maxLineFeeds = 3;

// CSI with one number left out where it is the default 1, then the final byte.
void appendSequence(ShortBytes& bytes, int number, char final) {
    bytes.append("\x1b[");
    if (number != 1) {
        bytes.appendNumber(number);
    }
    bytes.append(final);
}

// Leaves out what defaults to 1: row 5, column 1 gives ESC [ 5 H. For row 1, column 7 the row is
// still written, ESC [ 1 ; 7 H, because the column must be the second number.
ShortBytes cursorPosition(int row, int column) {
    ShortBytes bytes;
    bytes.append("\x1b[");
    if (row != 1 || column != 1) {
        bytes.appendNumber(row);
    }
    if (column != 1) {
        bytes.append(';');
        bytes.appendNumber(column);
    }
    bytes.append('H');
    return bytes;
}

// From column 1 of a row to a column of the same row; false where the terminal cannot.
bool appendFromRowStart(ShortBytes& bytes, int column, const TerminalCapabilities& terminal) {
    if (column == 1) {
        return true;
    }
    if (terminal.cursorForward) {
        appendSequence(bytes, column - 1, 'C');
        return true;
    }
    if (terminal.columnAddress) {
        appendSequence(bytes, column, 'G');
        return true;
    }
    return false;
}

class Cheapest {
  public:
    explicit Cheapest(ShortBytes first) : best_(first) {}
    void offer(const ShortBytes& candidate) {
        // On equal length the earlier candidate stays, so the absolute position wins its ties.
        if (candidate.size() < best_.size()) {
            best_ = candidate;
        }
    }
    [[nodiscard]] const ShortBytes& best() const { return best_; }

  private:
    ShortBytes best_;
};

void offerWithinRow(Cheapest& cheapest, const CursorState& from, int column,
                    const TerminalCapabilities& terminal) {
    // Relative moves are left out while a wrap is pending, as terminals differ on where they count
    // from then; a carriage return or a column address does not depend on it.
    if (!from.pendingWrap && column > from.column && terminal.cursorForward) {
        ShortBytes forward;
        appendSequence(forward, column - from.column, 'C');
        cheapest.offer(forward);
    }
    if (!from.pendingWrap && column < from.column && from.column - column <= maxBackspaces) {
        ShortBytes back;
        for (int step = from.column; step > column; --step) {
            back.append('\b');
        }
        cheapest.offer(back);
    }
    ShortBytes carriageReturn;
    carriageReturn.append('\r');
    if (appendFromRowStart(carriageReturn, column, terminal)) {
        cheapest.offer(carriageReturn);
    }
    if (terminal.columnAddress) {
        ShortBytes absolute;
        appendSequence(absolute, column, 'G');
        cheapest.offer(absolute);
    }
}

// Straight down by line feeds, then along the row.
void offerLineFeeds(Cheapest& cheapest, const CursorState& from, int row, int column,
                    const TerminalCapabilities& terminal) {
    ShortBytes down;
    for (int step = from.row; step < row; ++step) {
        down.append('\n');
    }
    if (column == from.column) {
        cheapest.offer(down);
        return;
    }
    Cheapest along(cursorPosition(row, column));
    // The line feeds have already reached the row, so only the column still differs. If nothing
    // beats the absolute position here, the line feeds before it make the whole longer than the
    // candidate in cursorMotion, and it loses there.
    offerWithinRow(along, {row, from.column, false}, column, terminal);
    down.append(along.best().view());
    cheapest.offer(down);
}

}  // namespace

ShortBytes cursorMotion(const CursorState& from, int row, int column,
                        const TerminalCapabilities& terminal) {
    // With a wrap pending, even the same place needs bytes, for the wrap has to be cancelled.
    if (from.known() && !from.pendingWrap && from.row == row && from.column == column) {
        return {};
    }
    Cheapest cheapest(cursorPosition(row, column));
    if (!from.known()) {
        return cheapest.best();
    }
    if (from.row == row) {
        offerWithinRow(cheapest, from, column, terminal);
    }
    // The carriage return sets the column to 1 first, so this way also serves with a wrap pending.
    // From row 5, column 40 to row 6, column 1 it takes two bytes against four for ESC [ 6 H.
    if (row > from.row && row - from.row <= maxLineFeeds) {
        ShortBytes down;
        for (int step = from.row; step < row; ++step) {
            down.append("\r\n");
        }
        if (appendFromRowStart(down, column, terminal)) {
            cheapest.offer(down);
        }
    }
    if (terminal.lineFeedKeepsColumn && !from.pendingWrap && row > from.row &&
        row - from.row <= maxLineFeeds) {
        offerLineFeeds(cheapest, from, row, column, terminal);
    }
    if (terminal.rowAddress && !from.pendingWrap && from.column == column) {
        ShortBytes vertical;
        appendSequence(vertical, row, 'd');
        cheapest.offer(vertical);
    }
    return cheapest.best();
}

}  // namespace zarnobel
