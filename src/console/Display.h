// What shows the text screen and reads the keys: the terminal, or a window. The session composes
// one display with the sound and the console services; the display owns its device.
#pragma once

#include <functional>
#include <string_view>

#include "console/Keyboard.h"
#include "console/TextScreen.h"

namespace zarnobel {

class Display {
  public:
    virtual ~Display() = default;

    virtual TextScreen& screen() = 0;
    virtual KeySource& keys() = 0;
    // How to learn whether a tune is sounding: the screen's bells wait for silence.
    virtual void setSoundSilent(std::function<bool()> soundSilent) = 0;
    // How to sound a short beep, for a display that has no bell of its own.
    virtual void setBeep(std::function<void()> /*beep*/) {}
    // What the display does now and then while the program waits for a tune, such as answering
    // a window's events; it may throw ProgramEnd. None by default: nothing then wakes for it.
    virtual std::function<void()> whileTuneWaits() { return {}; }
    // Shows the screen as it is now; the program is about to wait.
    virtual void present() = 0;
    // Writes a text of the fatal error report where the user reads it.
    virtual void writeReport(std::string_view text) = 0;
    // True when someone at the display can answer a key prompt.
    virtual bool answersKeys() const = 0;
    // Drops every key typed so far, then waits until a key is pressed.
    virtual void awaitFreshKey() = 0;
    // Gives the device back with the last screen left in view; safe to call more than once.
    virtual void giveBack() = 0;
};

}  // namespace zarnobel
