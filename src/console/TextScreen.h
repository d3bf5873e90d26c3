// The 25 x 80 grid of cells with its cursor and current colours, and every rule of where text
// lands, wraps and scrolls. It performs no I/O; in stream mode its texts go to a TextOutput.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "console/Cell.h"
#include "console/Color.h"
#include "console/StreamEncoding.h"
#include "console/TextOutput.h"

namespace zarnobel {

class TextScreen {
  public:
    static constexpr int rows = 25;
    static constexpr int columns = 80;
    static constexpr int endOfRow = columns + 1;  // cursor column after writing in column 80

    using Grid = std::array<std::array<Cell, columns>, rows>;

    TextScreen() = default;
    // Stream mode: print and printLine send their texts to output instead of the grid, every code
    // that the screen shows as a glyph (control codes included) as that glyph in the encoding.
    explicit TextScreen(TextOutput& output, StreamEncoding encoding = {})
        : stream_(&output),
          encoding_(std::make_shared<const StreamEncoding>(std::move(encoding))) {}

    void clear();
    // Each value left out keeps its setting; at least one must be given.
    void setColors(std::optional<Color> foreground, std::optional<Color> background = std::nullopt,
                   std::optional<Color> border = std::nullopt);
    void locate(int row, int column);
    void print(std::string_view text);
    void printLine(std::string_view text);

    // The cursor starts where the display's cursor stood.
    void placeCursorAtStart(int row, int column);

    [[nodiscard]] const Cell& cell(int row, int column) const { return grid_[row - 1][column - 1]; }
    [[nodiscard]] const Grid& grid() const { return grid_; }
    [[nodiscard]] int cursorRow() const { return cursorRow_; }
    [[nodiscard]] int cursorColumn() const { return cursorColumn_; }
    // Plain console output, as the fatal error report is written: only the codes change, the text
    // wraps directly after column 80, and at the bottom all 25 rows scroll.
    void writeConsoleOutput(std::string_view text);
    [[nodiscard]] int foreground() const { return foreground_; }
    [[nodiscard]] int background() const { return background_; }
    [[nodiscard]] int border() const { return border_; }
    [[nodiscard]] bool streamMode() const { return stream_ != nullptr; }

    // Character 7 asks for a beep; the terminal edge takes the requests when it may ring.
    int takeBellRequests();

  private:
    void printToGrid(std::string_view text);
    void printToStream(std::string_view text);
    void writeCode(unsigned char code);
    void control(unsigned char code);
    void lineEnd();
    void scroll();
    void consoleNewRow();
    void blankRows(int firstRow, int lastRow);
    [[nodiscard]] Cell currentBlank() const;

    Grid grid_{};
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    int foreground_ = 7;
    int background_ = 0;
    int border_ = 0;
    int bellRequests_ = 0;
    TextOutput* stream_ = nullptr;
    std::shared_ptr<const StreamEncoding> encoding_;  // in stream mode
    int streamColumn_ = 1;
};

// A text of one character made from a code 0 to 255; any other code is an illegal function call.
std::string glyph(int code);
// The same glyph repeated.
std::string glyphs(int code, int count);

}  // namespace zarnobel
