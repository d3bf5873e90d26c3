// The session composes one display with the sound and the console services: it owns the tune
// player with its clock and speaker and the keyboard, shows the screen before every wait, and
// runs the fatal error report and the end the same way whatever the display.
#pragma once

#include <memory>

#include "audio/ThreadTickClock.h"
#include "console/Display.h"
#include "console/FatalError.h"
#include "console/Keyboard.h"
#include "shell/Console.h"
#include "sound/ToneGenerator.h"
#include "sound/TunePlayer.h"

namespace zarnobel {

class Session {
  public:
    explicit Session(std::unique_ptr<Display> display);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Console& console() { return console_; }
    // Writes the fatal error report, silences the player, asks for a key where the user sits at
    // the display; returns the exit status.
    int reportFatalError(const FatalErrorRaised& error);
    // Stops the player, shows the last screen and gives the display back.
    void finish();

  private:
    std::unique_ptr<Display> display_;
    ThreadTickClock clock_;
    std::unique_ptr<ToneGenerator> speaker_;
    TunePlayer player_;
    Keyboard keyboard_;
    Console console_;
    bool finished_ = false;
};

}  // namespace zarnobel
