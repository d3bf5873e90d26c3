// The page as the program's display: shows the text screen on the page's canvas whenever the
// program is about to wait, turns the page's key events into key presses, and runs the tune's
// due ticks while the program waits, since a page has no thread to run them. The bell is a beep
// on the speaker. The page is never closed from here: closing its tab ends everything at once.
#pragma once

#include <functional>
#include <optional>

#include "picture/PictureDisplay.h"
#include "web/Page.h"
#include "web/SteppedTickClock.h"
#include "web/WebPresenter.h"

namespace zarnobel {

class WebDisplay : public PictureDisplay {
  public:
    // `clock` runs the tunes' ticks; `beep` sounds the bell.
    WebDisplay(Page& page, SteppedTickClock& clock, std::function<void()> beep);

    // Keys come in the page's one queue of events, so every key is reported whatever is wanted:
    // the session drops what it has no room for. The page's files are all in memory: a watched
    // file is always readable.
    DisplayEvents waitForEvents(const EventWait& wait) override;

  private:
    void drawPicture(const TextScreen::Grid& grid, int border, DisplayTime time) override;
    void takeKeys(DisplayEvents& events);
    [[nodiscard]] std::optional<DisplayClock::time_point> wakeTime(
        std::optional<DisplayClock::time_point> until) const;

    Page& page_;
    SteppedTickClock& clock_;
    WebPresenter presenter_;
};

}  // namespace zarnobel
