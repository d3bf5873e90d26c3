#include "terminal/ScreenPainter.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "console/Utf8.h"

namespace zarnobel {
namespace {

constexpr std::int8_t noPreference = -2;
// Unchanged cells written over rather than moved across, at most.
constexpr int maxWriteThrough = 12;
constexpr std::string_view eraseToLineEnd = "\x1b[K";
constexpr std::string_view eraseToScreenEnd = "\x1b[J";
constexpr std::string_view insertBlank = "\x1b[@";

int decimalLength(int value) {
    int length = 1;
    for (; value >= 10; value /= 10) {
        ++length;
    }
    return length;
}

// A CSI sequence with one number, left out where it is 1.
int sequenceLength(int number) {
    return 3 + (number == 1 ? 0 : decimalLength(number));
}

void appendSequence(std::string& out, int number, char final) {
    out += "\x1b[";
    if (number != 1) {
        out += std::to_string(number);
    }
    out += final;
}

// Two cells to be shown look alike: a run of them can be repeated or erased in one go.
bool alike(const TerminalCell& first, const TerminalCell& second) {
    return looksSame(first, second) && looksSame(second, first);
}

bool mayErase(std::int8_t background, const TerminalCapabilities& terminal) {
    return terminal.backgroundErase || background == defaultColor;
}

// The bytes that move the cursor between two cells of the image, both counted from the area's
// first row and column.
ShortBytes motionIn(const TerminalImage& image, const CursorState& from, int row, int column,
                    const TerminalCapabilities& terminal) {
    CursorState inWindow = from;
    if (from.known()) {
        inWindow.row += image.top - 1;
        inWindow.column += image.left - 1;
    }
    return cursorMotion(inWindow, row + image.top - 1, column + image.left - 1, terminal);
}

// What the pen must be to write a cell: a blank takes any foreground and no blink.
Pen penFor(const TerminalCell& cell, const std::optional<Pen>& current, std::int8_t preferred) {
    if (!cell.blank()) {
        return {cell.foreground, cell.background, cell.blink};
    }
    if (current && current->background == cell.background && !current->blink) {
        return *current;
    }
    const std::int8_t foreground =
        preferred != noPreference ? preferred : (current ? current->foreground : defaultColor);
    return {foreground, cell.background, false};
}

// One row of the terminal while it is painted: its cells as shown, the cursor and the pen.
struct RowWork {
    std::vector<TerminalCell> cells;  // index 0 is column 1
    CursorState cursor;
    std::optional<Pen> pen;
    bool alternate = false;  // in the alternate character set
    std::string out;
    std::vector<std::int8_t> preferred;  // the painter's, kept for the next row
};

class RowPainter {
  public:
    RowPainter(RowWork& work, const TerminalCell* wanted, int row, const TerminalImage& image,
               const TerminalCapabilities& terminal, ColorDepth depth, const GlyphSet& glyphs)
        : work_(work),
          wanted_(wanted),
          row_(row),
          columns_(static_cast<int>(work.cells.size())),
          image_(image),
          terminal_(terminal),
          depth_(depth),
          glyphs_(glyphs),
          preferred_(work.preferred) {
        preferred_.assign(static_cast<std::size_t>(columns_) + 2, noPreference);
        for (int column = columns_; column >= 1; --column) {
            const TerminalCell& cell = wantedAt(column);
            preferredAt(column) = cell.blank() ? preferredAt(column + 1) : cell.foreground;
        }
    }

    // Paints the cells before eraseFrom one by one, then erases from there to the row's end;
    // gives up, returning false, once the bytes reach the limit (another way is shorter).
    bool paint(int eraseFrom, std::int8_t eraseBackground, std::size_t byteLimit) {
        const int limit = eraseFrom - 1;
        for (int column = nextNeeded(1, limit); column <= limit;) {
            approach(column, wantedAt(column), true);
            column = writeRun(column, limit);
            if (work_.out.size() >= byteLimit) {
                return false;
            }
        }
        if (eraseFrom <= columns_) {
            eraseLine(eraseFrom, eraseBackground);
        }
        return work_.out.size() < byteLimit;
    }

    [[nodiscard]] bool needed(int column) const {
        return !looksSame(shownAt(column), wantedAt(column));
    }
    [[nodiscard]] int nextNeeded(int from, int limit) const {
        int column = from;
        while (column <= limit && !needed(column)) {
            ++column;
        }
        return column;
    }

  private:
    [[nodiscard]] PenForm form() const { return {depth_, terminal_.brightIsBold}; }
    [[nodiscard]] const TerminalCell& wantedAt(int column) const { return wanted_[column - 1]; }
    TerminalCell& shownAt(int column) { return work_.cells[static_cast<std::size_t>(column - 1)]; }
    [[nodiscard]] const TerminalCell& shownAt(int column) const {
        return work_.cells[static_cast<std::size_t>(column - 1)];
    }
    std::int8_t& preferredAt(int column) { return preferred_[static_cast<std::size_t>(column)]; }

    [[nodiscard]] int penCost(const std::optional<Pen>& pen, const TerminalCell& cell,
                              int column) const {
        const std::int8_t preferred = preferred_[static_cast<std::size_t>(column)];
        return static_cast<int>(penChangeLength(pen, penFor(cell, pen, preferred), form()));
    }

    void setPen(const TerminalCell& cell, int column) {
        const Pen pen = penFor(cell, work_.pen, preferred_[static_cast<std::size_t>(column)]);
        work_.out += penChange(work_.pen, pen, form()).view();
        work_.pen = pen;
    }

    // The bytes of writing the wanted cells first to last as they are, pen changes included.
    int writeThroughCost(int first, int last, std::optional<Pen>& pen) const {
        int cost = 0;
        for (int column = first; column <= last; ++column) {
            const TerminalCell& cell = wantedAt(column);
            const Pen next = penFor(cell, pen, preferred_[static_cast<std::size_t>(column)]);
            cost +=
                static_cast<int>(penChangeLength(pen, next, form())) + glyphs_.length(cell.glyph);
            pen = next;
        }
        return cost;
    }

    // Puts the cursor on the column, with the pen to write the cell: by a cursor motion, or by
    // writing over the unchanged cells on the way, from where the cursor is, from the same column
    // of the row above after a line feed, or from the row's start (after a carriage return, CR
    // LF, or the wrap after the last column).
    // Only a write may follow the wait at the row above's end, which it turns into column 1.
    void approach(int column, const TerminalCell& cell, bool writes) {
        const CursorState& cursor = work_.cursor;
        if (cursor.known() && !cursor.pendingWrap && cursor.row == row_ &&
            cursor.column == column) {
            setPen(cell, column);
            return;
        }
        const ShortBytes motion = motionIn(image_, work_.cursor, row_, column, terminal_);
        int bestCost = static_cast<int>(motion.size()) + penCost(work_.pen, cell, column);
        int bestStart = 0;
        std::string_view bestPrefix;
        const auto offer = [&](int start, std::string_view prefix) {
            if (start > column || column - start > maxWriteThrough) {
                return;
            }
            std::optional<Pen> pen = work_.pen;
            const int cost = static_cast<int>(prefix.size()) +
                             writeThroughCost(start, column - 1, pen) + penCost(pen, cell, column);
            if (cost < bestCost) {
                bestCost = cost;
                bestStart = start;
                bestPrefix = prefix;
            }
        };
        if (cursor.known() && cursor.row == row_ && !cursor.pendingWrap) {
            offer(cursor.column, "");
        }
        // The row's start is the area's only where the area starts at the window's left edge.
        const bool rowStartInArea = image_.left == 1;
        if (writes && cursor.known() && cursor.pendingWrap && cursor.row == row_ - 1 &&
            terminal_.deferredWrap && rowStartInArea) {
            offer(1, "");
        }
        if (cursor.known() && cursor.row == row_ - 1 && rowStartInArea) {
            offer(1, "\r\n");
        }
        if (cursor.known() && cursor.row == row_ && rowStartInArea) {
            offer(1, "\r");
        }
        if (terminal_.lineFeedKeepsColumn && cursor.known() && cursor.row == row_ - 1 &&
            !cursor.pendingWrap) {
            offer(cursor.column, "\n");
        }
        if (bestStart == 0) {
            work_.out += motion.view();
            work_.cursor = {row_, column, false};
        } else {
            work_.out += bestPrefix;
            if (!bestPrefix.empty()) {
                work_.cursor = {row_, bestStart, false};
            }
            for (int through = bestStart; through < column; ++through) {
                setPen(wantedAt(through), through);
                writeCell(through);
            }
        }
        setPen(cell, column);
    }

    // Writes the wanted cell at the cursor with the current pen; the cursor is on its column,
    // or waits at the end of the row above to wrap into column 1.
    void writeCell(int column) {
        glyphs_.append(work_.out, wantedAt(column).glyph, work_.alternate);
        markWritten(column, column);
    }

    void markWritten(int first, int last) {
        for (int column = first; column <= last; ++column) {
            shownAt(column) = {wantedAt(column).glyph, work_.pen->foreground, work_.pen->background,
                               work_.pen->blink};
        }
        placeCursorAfter(last);
    }

    void markErased(int first, int last) {
        for (int column = first; column <= last; ++column) {
            shownAt(column) = {U' ', work_.pen->foreground, work_.pen->background, false};
        }
    }

    void placeCursorAfter(int column) {
        if (column < columns_ || !image_.reachesRightEdge()) {
            work_.cursor = {row_, column + 1, false};
        } else if (terminal_.deferredWrap && row_ + image_.top - 1 < image_.windowRows) {
            work_.cursor = {row_, columns_, true};
        } else {
            work_.cursor = {};
        }
    }

    // From the cursor on its column: the run of cells that look alike up to the last of them
    // that is needed, written plainly, repeated or erased, whichever is shortest. Returns the
    // next needed column.
    int writeRun(int column, int limit) {
        const TerminalCell& cell = wantedAt(column);
        int last = column;
        for (int next = column + 1; next <= limit && alike(wantedAt(next), cell); ++next) {
            if (needed(next)) {
                last = next;
            }
        }
        const int count = last - column + 1;
        const int after = nextNeeded(last + 1, limit);
        const int glyphLength = glyphs_.length(cell.glyph);
        const auto onward = [&](int from) {
            if (after > limit || from == after) {
                return 0;
            }
            return static_cast<int>(
                motionIn(image_, {row_, from, false}, row_, after, terminal_).size());
        };
        const int plainCost = count * glyphLength;
        // A terminal may wrap too early after a repeat that stops one short of the last column
        // (libvterm 0.1.4 does): the last cell of such a run goes out plainly.
        const bool plainTail = last == columns_ - 1;
        const int repeated = count - 1 - (plainTail ? 1 : 0);
        const int repeatCost =
            glyphLength + sequenceLength(repeated) + (plainTail ? glyphLength : 0);
        // The terminfo string gives REP one byte to repeat, and a terminal may repeat no more
        // (tmux repeats no UTF-8 character): there only ASCII glyphs are repeated.
        const bool repeat = terminal_.repeatCharacter &&
                            (glyphs_.singleAsciiByte(cell.glyph) || terminal_.repeatAnyGlyph) &&
                            repeated >= 1 && repeatCost < plainCost;
        const int writtenCost = repeat ? repeatCost : plainCost;
        // ECH takes at least three bytes and leaves the cursor behind: never shorter than three
        // blanks.
        if (cell.blank() && count > 3 && !work_.cursor.pendingWrap && terminal_.eraseCharacters &&
            mayErase(cell.background, terminal_) &&
            sequenceLength(count) + onward(column) <
                writtenCost + (last < columns_ ? onward(last + 1) : onward(0))) {
            appendSequence(work_.out, count, 'X');
            markErased(column, last);
            return after;
        }
        glyphs_.append(work_.out, cell.glyph, work_.alternate);
        if (repeat) {
            appendSequence(work_.out, repeated, 'b');
            if (plainTail) {
                glyphs_.append(work_.out, cell.glyph, work_.alternate);
            }
        } else {
            for (int next = column + 1; next <= last; ++next) {
                glyphs_.append(work_.out, wantedAt(next).glyph, work_.alternate);
            }
        }
        markWritten(column, last);
        return after;
    }

    // Erases to the row's end from the given column, or from the cursor where it already stands
    // among the blanks before it.
    void eraseLine(int from, std::int8_t background) {
        const CursorState& cursor = work_.cursor;
        int start = from;
        if (cursor.known() && cursor.row == row_ && !cursor.pendingWrap && cursor.column < from) {
            bool blanksBetween = true;
            for (int column = cursor.column; column < from; ++column) {
                blanksBetween = blanksBetween && wantedAt(column).blank() &&
                                wantedAt(column).background == background;
            }
            start = blanksBetween ? cursor.column : from;
        }
        const TerminalCell blank{U' ', defaultColor, background, false};
        approach(start, blank, false);
        work_.out += eraseToLineEnd;
        markErased(start, columns_);
    }

    RowWork& work_;
    const TerminalCell* wanted_;
    int row_;
    int columns_;
    const TerminalImage& image_;
    const TerminalCapabilities& terminal_;
    ColorDepth depth_;
    const GlyphSet& glyphs_;
    std::vector<std::int8_t>& preferred_;  // foreground of the next glyph from each column on
};

// Paints the whole terminal row by row; a copy of it tries another way.
class Painter {
  public:
    Painter(const ShownTerminal& start, const TerminalImage& wanted,
            const TerminalCapabilities& terminal, ColorDepth depth, const GlyphSet& glyphs)
        : shown(start), wanted_(wanted), terminal_(terminal), depth_(depth), glyphs_(glyphs) {}

    // Erases from a cell to the end of the screen in a background.
    void eraseBelow(int row, int column, std::int8_t background) {
        out += motionIn(wanted_, shown.cursor, row, column, terminal_).view();
        shown.cursor = {row, column, false};
        const Pen pen = penFor({U' ', defaultColor, background, false}, shown.pen, noPreference);
        out += penChange(shown.pen, pen, form()).view();
        shown.pen = pen;
        out += eraseToScreenEnd;
        const TerminalCell erased{U' ', pen.foreground, background, false};
        const auto first = static_cast<std::size_t>((row - 1) * wanted_.columns + column - 1);
        std::fill(shown.image.cells.begin() + static_cast<std::ptrdiff_t>(first),
                  shown.image.cells.end(), erased);
    }

    // False where the bytes reach the limit before the last row: another way is shorter.
    bool paintRows(int firstRow, std::size_t byteLimit) {
        for (int row = firstRow; row <= wanted_.rows; ++row) {
            paintRow(row);
            if (out.size() >= byteLimit) {
                return false;
            }
        }
        return true;
    }

    ShownTerminal shown;
    std::string out;

  private:
    [[nodiscard]] PenForm form() const { return {depth_, terminal_.brightIsBold}; }

    void paintRow(int row) {
        const int columns = wanted_.columns;
        const TerminalCell* wanted = &wanted_.at(row, 1);
        TerminalCell* cells = &shown.image.at(row, 1);
        if (row == wanted_.rows && terminal_.lastCellScrolls && wanted_.reachesBottom() &&
            wanted_.reachesRightEdge()) {
            // The row without its last cell, which a write would scroll; that cell comes after.
            lastRow_.assign(wanted, wanted + columns);
            lastRow_.back() = cells[columns - 1];
            paintCells(row, lastRow_.data(), cells);
            paintLastCell();
            return;
        }
        paintCells(row, wanted, cells);
    }

    void paintCells(int row, const TerminalCell* wanted, TerminalCell* cells) {
        const int columns = wanted_.columns;
        RowWork& plain = load(plainWork_, cells, columns);
        RowPainter plainPainter(plain, wanted, row, wanted_, terminal_, depth_, glyphs_);
        if (plainPainter.nextNeeded(1, columns) > columns) {
            return;
        }
        plainPainter.paint(columns + 1, defaultColor, std::string::npos);
        RowWork* best = &plain;
        // The blanks that end the row, in one background, may be erased in one go.
        int tailStart = columns + 1;
        const std::int8_t background = wanted[columns - 1].background;
        while (tailStart > 1 && wanted[tailStart - 2].blank() &&
               wanted[tailStart - 2].background == background) {
            --tailStart;
        }
        // An erase to the row's end reaches the window's margin right of the area, which shows
        // the margin's background.
        const bool marginKept = background == wanted_.margin || wanted_.reachesRightEdge();
        if (terminal_.eraseLine && tailStart <= columns && mayErase(background, terminal_) &&
            marginKept) {
            RowWork& erasing = load(eraseWork_, cells, columns);
            RowPainter erasePainter(erasing, wanted, row, wanted_, terminal_, depth_, glyphs_);
            const int eraseFrom = erasePainter.nextNeeded(tailStart, columns);
            if (eraseFrom <= columns &&
                erasePainter.paint(eraseFrom, background, plain.out.size())) {
                best = &erasing;
            }
        }
        std::copy(best->cells.begin(), best->cells.end(), cells);
        shown.cursor = best->cursor;
        shown.pen = best->pen;
        shown.alternate = best->alternate;
        out += best->out;
    }

    // The bottom-right cell on a terminal whose write there would scroll: a blank is erased
    // into it; a glyph is written one column to the left and pushed over by an insert, then
    // the cell before it is written again. Left as it is where the terminal can do neither.
    void paintLastCell() {
        const int row = wanted_.rows;
        const int column = wanted_.columns;
        const TerminalCell& cell = wanted_.at(row, column);
        TerminalCell& shownCell = shown.image.at(row, column);
        if (looksSame(shownCell, cell)) {
            return;
        }
        if (cell.blank() && terminal_.eraseLine && mayErase(cell.background, terminal_)) {
            moveTo(row, column);
            setPen(penFor(cell, shown.pen, noPreference));
            out += eraseToLineEnd;
            shownCell = {U' ', shown.pen->foreground, cell.background, false};
            return;
        }
        if (!terminal_.insertCharacter || column < 2) {
            return;
        }
        const TerminalCell& before = wanted_.at(row, column - 1);
        moveTo(row, column - 1);
        setPen(penFor(cell, shown.pen, noPreference));
        glyphs_.append(out, cell.glyph, shown.alternate);
        out += '\b';
        out += insertBlank;
        setPen(penFor(before, shown.pen, noPreference));
        glyphs_.append(out, before.glyph, shown.alternate);
        shownCell = {cell.glyph, cell.foreground, cell.background, cell.blink};
        shown.image.at(row, column - 1) = {before.glyph, shown.pen->foreground,
                                           shown.pen->background, shown.pen->blink};
        shown.cursor = {row, column, false};
    }

    void moveTo(int row, int column) {
        out += motionIn(wanted_, shown.cursor, row, column, terminal_).view();
        shown.cursor = {row, column, false};
    }

    void setPen(const Pen& pen) {
        out += penChange(shown.pen, pen, form()).view();
        shown.pen = pen;
    }

    RowWork& load(RowWork& work, const TerminalCell* cells, int columns) const {
        work.cells.assign(cells, cells + columns);
        work.cursor = shown.cursor;
        work.pen = shown.pen;
        work.alternate = shown.alternate;
        work.out.clear();
        return work;
    }

    const TerminalImage& wanted_;
    const TerminalCapabilities& terminal_;
    ColorDepth depth_;
    const GlyphSet& glyphs_;
    RowWork plainWork_;
    RowWork eraseWork_;
    std::vector<TerminalCell> lastRow_;
};

// The background most of the wanted blanks from a cell on have, among those that may be erased.
std::int8_t commonBlankBackground(const TerminalImage& wanted, std::size_t first,
                                  const TerminalCapabilities& terminal) {
    std::array<int, 17> counts{};
    for (std::size_t index = first; index < wanted.cells.size(); ++index) {
        const TerminalCell& cell = wanted.cells[index];
        if (cell.blank() && mayErase(cell.background, terminal)) {
            ++counts[static_cast<std::size_t>(cell.background + 1)];
        }
    }
    const auto most = std::max_element(counts.begin(), counts.end());
    return static_cast<std::int8_t>(most - counts.begin() - 1);
}

}  // namespace

void TerminalImage::reset(int rowCount, int columnCount, const TerminalCell& fill) {
    rows = rowCount;
    columns = columnCount;
    place(1, 1, rowCount, columnCount);
    cells.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), fill);
}

void TerminalImage::place(int areaTop, int areaLeft, int rowsOfWindow, int columnsOfWindow) {
    top = areaTop;
    left = areaLeft;
    windowRows = rowsOfWindow;
    windowColumns = columnsOfWindow;
}

void ShownTerminal::forget() {
    image = {};
    cursor = {};
    pen.reset();
    alternate = false;
}

namespace {

// Blanks written from `column` to `last` of the row; the window's last cell is left alone where
// writing it would scroll the window.
void writeBlanks(int row, int column, int last, const TerminalImage& wanted,
                 const TerminalCapabilities& terminal, std::string& out) {
    if (row == wanted.windowRows && last == wanted.windowColumns && terminal.lastCellScrolls) {
        --last;
    }
    if (column > last) {
        return;
    }
    out += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H ";
    const int more = last - column;
    if (more > 0 && terminal.repeatCharacter) {
        out += "\x1b[" + std::to_string(more) + "b";
    } else {
        out.append(static_cast<std::size_t>(more), ' ');
    }
}

// Without an erase the margin around the area is blanked with spaces, row by row.
void blankMargin(const TerminalImage& wanted, const TerminalCapabilities& terminal,
                 std::string& out) {
    for (int row = 1; row <= wanted.windowRows; ++row) {
        if (row < wanted.top || row >= wanted.top + wanted.rows) {
            writeBlanks(row, 1, wanted.windowColumns, wanted, terminal, out);
        } else {
            writeBlanks(row, 1, wanted.left - 1, wanted, terminal, out);
            writeBlanks(row, wanted.left + wanted.columns, wanted.windowColumns, wanted, terminal,
                        out);
        }
    }
}

// Makes shown hold wanted's area: unknown cells where the area is the whole window; else, so
// that the margin around the area is known to be blank, the whole window erased in the margin's
// background first.
void takeArea(ShownTerminal& shown, const TerminalImage& wanted,
              const TerminalCapabilities& terminal, ColorDepth depth, std::string& out) {
    TerminalImage area = wanted;
    if (wanted.wholeWindow()) {
        std::fill(area.cells.begin(), area.cells.end(),
                  TerminalCell{unknownGlyph, defaultColor, defaultColor, false});
        shown.image = std::move(area);
        return;
    }
    const Pen plain{defaultColor, wanted.margin, false};
    out += penChange(shown.pen, plain, {depth, terminal.brightIsBold}).view();
    // A margin in another background than the default is erased only by a terminal that erases
    // in the current background.
    if (terminal.eraseDisplay) {
        out += "\x1b[H";
        out += eraseToScreenEnd;
    } else if (terminal.eraseLine) {
        out += "\x1b[H";
        out += eraseToLineEnd;
        for (int row = 2; row <= wanted.windowRows; ++row) {
            out += "\r\n";
            out += eraseToLineEnd;
        }
    } else {
        blankMargin(wanted, terminal, out);
    }
    // The spaces wrote only the margin: the area's own cells are still unknown then.
    const bool areaErased = terminal.eraseDisplay || terminal.eraseLine;
    std::fill(area.cells.begin(), area.cells.end(),
              TerminalCell{areaErased ? U' ' : unknownGlyph, defaultColor, wanted.margin, false});
    shown.image = std::move(area);
    shown.cursor = {};
    shown.pen = plain;
}

}  // namespace

void paintTerminal(ShownTerminal& shown, const TerminalImage& wanted,
                   const TerminalCapabilities& terminal, ColorDepth depth, const GlyphSet& glyphs,
                   std::string& out) {
    if (!shown.image.sameArea(wanted)) {
        takeArea(shown, wanted, terminal, depth, out);
    }
    std::size_t first = wanted.cells.size();
    std::size_t changed = 0;
    for (std::size_t index = 0; index < wanted.cells.size(); ++index) {
        if (!looksSame(shown.image.cells[index], wanted.cells[index])) {
            first = std::min(first, index);
            ++changed;
        }
    }
    if (changed == 0) {
        return;
    }
    const int firstRow = static_cast<int>(first) / wanted.columns + 1;
    const int firstColumn = static_cast<int>(first) % wanted.columns + 1;
    // Painted as it is, or after an erase from the first cell that changes to the end of the
    // screen, in the most common background of the blanks there or in the default one. The way
    // likely to be shortest goes first, so that the others give up early. Painting as it is wins
    // a tie: a terminal that shows a change as it comes shows no erased screen then.
    struct Way {
        bool erase;
        std::int8_t background;
    };
    std::array<Way, 3> ways{};
    std::size_t wayCount = 0;
    // An erase to the end of the screen reaches the margin around an area, which shows the
    // margin's background.
    const std::int8_t common =
        wanted.wholeWindow() ? commonBlankBackground(wanted, first, terminal) : wanted.margin;
    const bool mostlyChanged = changed * 2 > wanted.cells.size() - first;
    if (terminal.eraseDisplay && mostlyChanged) {
        ways[wayCount++] = {true, common};
    }
    ways[wayCount++] = {false, defaultColor};
    if (terminal.eraseDisplay && !mostlyChanged) {
        ways[wayCount++] = {true, common};
    }
    if (terminal.eraseDisplay && wanted.wholeWindow() && common != defaultColor) {
        ways[wayCount++] = {true, defaultColor};
    }
    std::string bestOut;
    ShownTerminal bestShown;
    bool found = false;
    for (std::size_t index = 0; index < wayCount; ++index) {
        Painter painter(shown, wanted, terminal, depth, glyphs);
        if (ways[index].erase) {
            painter.eraseBelow(firstRow, firstColumn, ways[index].background);
        }
        const std::size_t tie = ways[index].erase ? 0 : 1;
        if (painter.paintRows(firstRow, found ? bestOut.size() + tie : std::string::npos)) {
            bestOut = std::move(painter.out);
            bestShown = std::move(painter.shown);
            found = true;
        }
    }
    out += bestOut;
    shown = std::move(bestShown);
    // Text written after the present (a report, the farewell) goes out in the normal set.
    glyphs.leaveAlternate(out, shown.alternate);
}

}  // namespace zarnobel
