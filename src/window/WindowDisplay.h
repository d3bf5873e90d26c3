// The window as the program's display: shows the text screen in the window whenever the program
// is about to wait, turns the window's key events into key presses, sounds the bell character as
// a beep, and reports the window's close. The last screen stays in view until a key or the close.
#pragma once

#include <functional>
#include <memory>

#include "picture/PictureDisplay.h"
#include "window/SdlKeyTranslator.h"
#include "window/SdlWindow.h"
#include "window/WindowPresenter.h"

union SDL_Event;

namespace zarnobel {

class WindowDisplay : public PictureDisplay {
  public:
    // Opens the window; throws WindowUnavailable where there is no display to open it on. The
    // window has no bell of its own: `beep` sounds one.
    explicit WindowDisplay(std::function<void()> beep);

    // Every key comes in the same queue as the close, so keys are reported whatever is wanted,
    // all of them: the session drops what it has no room for.
    DisplayEvents waitForEvents(const EventWait& wait) override;
    [[nodiscard]] bool holdsLastScreen() const override { return true; }

  private:
    // The window is open before the display's clock starts.
    WindowDisplay(std::unique_ptr<SdlWindow> window, std::function<void()> beep);

    void drawPicture(const TextScreen::Grid& grid, int border, DisplayTime time) override;
    void handle(const SDL_Event& event, DisplayEvents& events);

    std::unique_ptr<SdlWindow> window_;
    WindowPresenter presenter_;
    SdlKeyTranslator translator_;
};

}  // namespace zarnobel
