// The window as the program's display: shows the text screen in the window whenever the program
// is about to wait, turns the window's key events into key presses, sounds the bell character as
// a beep, and reports the window's close. The last screen stays in view until a key or the close.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "console/Display.h"
#include "console/TextScreen.h"
#include "window/SdlKeyTranslator.h"
#include "window/SdlWindow.h"
#include "window/WindowPresenter.h"

union SDL_Event;

namespace zarnobel {

class WindowDisplay : public Display {
  public:
    // Opens the window; throws WindowUnavailable where there is no display to open it on. The
    // window has no bell of its own: `beep` sounds one.
    explicit WindowDisplay(std::function<void()> beep);

    TextScreen& screen() override { return screen_; }
    void show() override;
    void ring() override { beep_(); }
    [[nodiscard]] std::optional<DisplayClock::time_point> nextDeadline() const override;
    // Every key comes in the same queue as the close, so keys are reported whatever is wanted,
    // all of them: the session drops what it has no room for.
    DisplayEvents waitForEvents(const EventWait& wait) override;
    void writeReport(std::string_view text) override;
    [[nodiscard]] bool answersKeys() const override { return true; }
    [[nodiscard]] bool holdsLastScreen() const override { return true; }
    void giveBack() override {}

  private:
    void handle(const SDL_Event& event, DisplayEvents& events);
    [[nodiscard]] DisplayTime now() const;

    SdlWindow window_;
    WindowPresenter presenter_;
    SdlKeyTranslator translator_;
    TextScreen screen_;
    std::function<void()> beep_;
    const DisplayClock::time_point start_ = DisplayClock::now();
};

}  // namespace zarnobel
