// Shows the text screen's grid on a terminal, centred in its window and framed in the border
// colour where there is room, writing for each present the cheapest bytes that change what the
// terminal shows into the new grid.
#pragma once

#include <string>

#include "console/TextOutput.h"
#include "console/TextScreen.h"
#include "terminal/PenCodes.h"
#include "terminal/ScreenPainter.h"
#include "terminal/TerminalCapabilities.h"
#include "terminal/TerminalProfile.h"

namespace zarnobel {

class TerminalPresenter {
  public:
    TerminalPresenter(TextOutput& terminal, ColorDepth depth,
                      const TerminalCapabilities& capabilities = ecma48Terminal,
                      GlyphSet glyphs = {});
    TerminalPresenter(TextOutput& terminal, const TerminalProfile& profile);

    // The terminal's size; a change repaints everything at the next present.
    void resize(int terminalRows, int terminalColumns);
    // Forgets what the terminal shows, so the next present writes every cell.
    void invalidate() { shown_.forget(); }
    void present(const TextScreen& screen);

    // Where the shell prompt goes at the end: the terminal row below the last screen, or the row
    // below the terminal's last where the screen takes every row.
    [[nodiscard]] int rowBelowScreen() const;
    // Ends the modes a present holds while it writes (synchronized output, the alternate
    // character set), for a give-back that may come in the middle of one: a stop or a signal.
    [[nodiscard]] std::string modesReset() const;
    // Begins a present's update again, for a program that continues in the middle of one.
    [[nodiscard]] static std::string_view frameBegin();
    [[nodiscard]] bool showsNotice() const { return tooSmall(); }

    // Asks the terminal, with the next present that has room for it, where an ambiguous-width
    // glyph leaves its cursor; only with UTF-8 glyphs, and only where the answer can be read.
    void probeAmbiguousWidth();
    // The present just written holds the question.
    [[nodiscard]] bool probeSent() const { return probeSent_; }
    // The terminal's answer: where it draws the glyph two columns wide (a CJK setting), every
    // glyph of ambiguous width goes out as a narrow one from then on. True when everything is to
    // be drawn again.
    bool cursorReported(int row, int column);

  private:
    // Where the screen, with its frame where there is room, stands in the window.
    struct Placement {
        bool framed;
        int top;  // terminal row and column of the frame's corner, or of the grid's without one
        int left;
        int height;
        int width;
    };

    [[nodiscard]] bool tooSmall() const;
    [[nodiscard]] Placement placement() const;
    void drawScreen(const TextScreen& screen);
    void drawNotice();
    void appendProbe();

    TextOutput& terminal_;
    ColorDepth depth_;
    TerminalCapabilities capabilities_;
    GlyphSet glyphs_;
    int terminalRows_ = TextScreen::rows;
    int terminalColumns_ = TextScreen::columns;
    ShownTerminal shown_;
    TerminalImage wanted_;
    std::string buffer_;
    bool probeWanted_ = false;
    bool probeSent_ = false;
    bool answerAwaited_ = false;
    struct {
        int row = 0;
        int column = 0;
    } probeAt_;  // where the probe's glyph was written, in the terminal's rows and columns
};

}  // namespace zarnobel
