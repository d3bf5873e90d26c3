// The terminal as the program's display: takes it over at start and gives it back at every end,
// shows the text screen on it whenever the program is about to wait, and reads its keys. When
// standard output or input is not a terminal, texts and keys travel as plain bytes instead.
#pragma once

#include <memory>
#include <optional>

#include "console/Display.h"
#include "console/TextScreen.h"
#include "terminal/FdWriter.h"
#include "terminal/KeyInput.h"
#include "terminal/PenCodes.h"
#include "terminal/SizeRequest.h"
#include "terminal/TerminalKeyInput.h"
#include "terminal/TerminalModes.h"
#include "terminal/TerminalPresenter.h"
#include "terminal/TerminfoEntry.h"

namespace zarnobel {

// What the user asks of the terminal on the command line.
struct TerminalRequests {
    // A terminal without room for the screen and its frame is asked for it, and its own size is
    // asked back at the end, while it still has the size asked for.
    bool fitTerminal = false;
    // In place of the colours its type and environment tell.
    std::optional<ColorDepth> colors;
};

class TerminalDisplay : public Display {
  public:
    explicit TerminalDisplay(const TerminalRequests& requests = {});
    ~TerminalDisplay() override;
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    TextScreen& screen() override { return screen_; }
    void show() override;
    void ring() override;
    [[nodiscard]] bool screenVisible() const override;
    [[nodiscard]] std::optional<DisplayClock::time_point> nextDeadline() const override;
    DisplayEvents waitForEvents(const EventWait& wait) override;
    void writeReport(std::string_view text) override;
    [[nodiscard]] bool answersKeys() const override;
    void giveBack() override;

  private:
    // A resize since the last look: the presenter draws the screen anew at the new size.
    void takeResize();
    // The answer to the presenter's width probe, if it has come, handed to the presenter.
    void takeCursorReport();
    void readTerminalSize();
    void askForRoom();
    [[nodiscard]] std::string farewell() const;

    const bool inputIsTerminal_;
    const bool outputIsTerminal_;
    // Read before the terminal is taken over, so that an entry that cannot be read holds up no
    // terminal in raw mode.
    TerminfoEntry terminfo_;
    TerminalModes modes_;
    FdWriter output_;
    std::optional<TerminalPresenter> presenter_;
    TextScreen screen_;
    std::unique_ptr<KeyInput> keys_;
    CellSize size_;
    // The size the terminal was asked for, and the one it had then.
    std::optional<CellSize> sizeAsked_;
    CellSize sizeFound_;
    TerminalKeyInput* terminalKeys_ = nullptr;  // keys_, where they come from the terminal
};

}  // namespace zarnobel
