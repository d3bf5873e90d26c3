// The terminal as the program's display: takes it over at start and gives it back at every end,
// shows the text screen on it whenever the program is about to wait, and reads its keys. When
// standard output or input is not a terminal, texts and keys travel as plain bytes instead.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "console/Display.h"
#include "console/Keyboard.h"
#include "console/TextScreen.h"
#include "terminal/FdWriter.h"
#include "terminal/InputWait.h"
#include "terminal/TerminalModes.h"
#include "terminal/TerminalPresenter.h"

namespace zarnobel {

class TerminalKeySource;

class TerminalDisplay : public Display, private InputWait {
  public:
    TerminalDisplay();
    ~TerminalDisplay() override;
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    TextScreen& screen() override { return screen_; }
    KeySource& keys() override { return *keys_; }
    void setSoundSilent(std::function<bool()> soundSilent) override;
    void present() override;
    void writeReport(std::string_view text) override;
    bool answersKeys() const override;
    void awaitFreshKey() override;
    void giveBack() override;

  private:
    void beforeWait() override { present(); }
    int waitLimitMs() override;
    int wakeFd() override { return modes_.resizeFd(); }
    void onWake() override;

    void ringBells();
    void readTerminalSize();
    std::string farewell() const;

    const bool inputIsTerminal_;
    const bool outputIsTerminal_;
    TerminalModes modes_;
    FdWriter output_;
    std::optional<TerminalPresenter> presenter_;
    TextScreen screen_;
    std::unique_ptr<KeySource> keys_;
    TerminalKeySource* terminalKeys_;
    std::function<bool()> soundSilent_ = [] { return true; };
    int pendingBells_ = 0;
};

}  // namespace zarnobel
