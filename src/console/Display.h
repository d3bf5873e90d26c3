// What shows the text screen and reports the user's doings: the terminal, a window, a page. Only
// what differs between them is here; the session does the rest once for all of them (the key
// queue, the bell policy, the waits, the fatal report's key, the end).
#pragma once

#include <optional>
#include <string_view>

#include "console/DisplayEvents.h"
#include "console/TextScreen.h"

namespace zarnobel {

class Display {
  public:
    virtual ~Display() = default;

    // The screen the program draws on; shown by show.
    virtual TextScreen& screen() = 0;
    // Shows the screen as it is now: the program is about to wait.
    virtual void show() = 0;
    // Sounds the bell once.
    virtual void ring() = 0;
    // False while the screen cannot be seen (a terminal too small for it): keys typed at it are
    // then dropped, and keys from a pipe wait.
    [[nodiscard]] virtual bool screenVisible() const { return true; }
    // When the display wants to be shown or asked again by itself: the blink's next phase, the
    // end of a wait for the rest of a key. Nothing when it waits for nothing.
    [[nodiscard]] virtual std::optional<DisplayClock::time_point> nextDeadline() const = 0;
    // Waits until something happens or the wait's time has come, and reports it.
    virtual DisplayEvents waitForEvents(const EventWait& wait) = 0;
    // Writes a text of the fatal error report where the user reads it.
    virtual void writeReport(std::string_view text) = 0;
    // True when someone at the display can answer a key prompt.
    [[nodiscard]] virtual bool answersKeys() const = 0;
    // True when the last screen is to stay in view until a key or a close (a window).
    [[nodiscard]] virtual bool holdsLastScreen() const { return false; }
    // Gives the device back with the last screen left in view; safe to call more than once.
    virtual void giveBack() = 0;
};

}  // namespace zarnobel
