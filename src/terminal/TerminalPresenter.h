// Shows the text screen's grid on a terminal with ECMA-48 / xterm sequences, writing only the
// cells that differ from what the terminal already shows.
#pragma once

#include <optional>
#include <string>

#include "console/TextOutput.h"
#include "console/TextScreen.h"

namespace zarnobel {

enum class ColorDepth { ansi16, trueColor };

class TerminalPresenter {
  public:
    TerminalPresenter(TextOutput& terminal, ColorDepth depth);

    // The terminal's size; a change repaints everything at the next present.
    void resize(int terminalRows, int terminalColumns);
    // Forgets what the terminal shows, so the next present writes every cell.
    void invalidate() { shownValid_ = false; }
    void present(const TextScreen& screen);

    // Where the shell prompt goes at the end: the terminal row below the last screen, and
    // whether the terminal must scroll to make that row.
    int rowBelowScreen() const;
    bool showsNotice() const { return tooSmall(); }

  private:
    bool tooSmall() const;
    bool hasFrame() const;
    void showNotice();
    void repaintAll();
    void drawFrame(int border);
    void presentCells(const TextScreen& screen);
    void writeCell(int row, int column, const Cell& cell);
    void moveTo(int terminalRow, int terminalColumn);
    void setStyle(int foreground, int background, bool blink);

    TextOutput& terminal_;
    ColorDepth depth_;
    int terminalRows_ = TextScreen::rows;
    int terminalColumns_ = TextScreen::columns;
    TextScreen::Grid shown_{};
    bool shownValid_ = false;
    bool noticeShown_ = false;
    std::optional<int> shownBorder_;
    // What the terminal's cursor and pen are known to be; nothing known after a repaint.
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    std::optional<std::string> style_;
    std::string buffer_;
};

}  // namespace zarnobel
