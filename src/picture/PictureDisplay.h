// What the displays that show the screen as a picture share (the window, the page): the screen,
// shown as it looks at the time since the display's start, so that the blink keeps its phase; the
// blink's next change as the display's deadline; the fatal report written on the screen; the bell
// as a beep. Someone at the picture answers the report's key, and nothing is to be given back.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "console/Display.h"
#include "console/TextScreen.h"
#include "picture/BlinkPhase.h"

namespace zarnobel {

class PictureDisplay : public Display {
  public:
    TextScreen& screen() final { return screen_; }
    void show() final;
    void ring() final { beep_(); }
    [[nodiscard]] std::optional<DisplayClock::time_point> nextDeadline() const final;
    void writeReport(std::string_view text) final;
    [[nodiscard]] bool answersKeys() const final { return true; }
    void giveBack() override {}

  protected:
    using Clock = std::function<DisplayClock::time_point()>;

    // The display starts now by `now`, the clock it goes by; `beep` sounds the bell.
    PictureDisplay(Clock now, std::function<void()> beep);

    // Draws the grid and its border as they look at `time` since the start.
    virtual void drawPicture(const TextScreen::Grid& grid, int border, DisplayTime time) = 0;

  private:
    [[nodiscard]] DisplayTime sinceStart() const;

    Clock now_;
    std::function<void()> beep_;
    TextScreen screen_;
    const DisplayClock::time_point start_;
};

}  // namespace zarnobel
