// The one object that takes over the terminal at start and gives it back at every end: it owns
// the text screen, the keyboard, the tune player with its clock and speaker, and shows the screen
// on the terminal whenever the program is about to wait.
#pragma once

#include <memory>
#include <optional>

#include "audio/ThreadTickClock.h"
#include "console/FatalError.h"
#include "console/Keyboard.h"
#include "console/TextScreen.h"
#include "shell/Console.h"
#include "sound/TunePlayer.h"
#include "terminal/FdWriter.h"
#include "terminal/InputWait.h"
#include "terminal/TerminalModes.h"
#include "terminal/TerminalPresenter.h"

namespace zarnobel {

class TerminalKeySource;

class ConsoleSession : private InputWait {
  public:
    ConsoleSession();
    ~ConsoleSession() override;
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    Console& console() { return console_; }
    // Writes the fatal error report, silences the player, asks for a key where the user sits at
    // the terminal; returns the exit status.
    int reportFatalError(const FatalErrorRaised& error);
    // Stops the player, shows the last screen and gives the terminal back.
    void finish();

  private:
    void beforeWait() override { present(); }
    int waitLimitMs() override;
    int wakeFd() override { return modes_.resizeFd(); }
    void onWake() override;

    void present();
    void ringBells();
    void readTerminalSize();
    void writeReport(std::string_view text);
    std::string farewell() const;

    const bool inputIsTerminal_;
    const bool outputIsTerminal_;
    TerminalModes modes_;
    FdWriter output_;
    std::optional<TerminalPresenter> presenter_;
    TextScreen screen_;
    ThreadTickClock clock_;
    std::unique_ptr<ToneGenerator> speaker_;
    TunePlayer player_;
    std::unique_ptr<KeySource> keys_;
    TerminalKeySource* terminalKeys_;
    Keyboard keyboard_;
    Console console_;
    int pendingBells_ = 0;
    bool finished_ = false;
};

}  // namespace zarnobel
