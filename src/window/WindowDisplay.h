// The window as the program's display: shows the text screen in the window whenever the program
// is about to wait, turns the window's key events into key texts, sounds the bell character as a
// beep once the tunes are silent, and ends the program normally when the window is closed. At the
// end the last screen stays in view until a key or the window's close.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "console/Display.h"
#include "console/Keyboard.h"
#include "console/TextScreen.h"
#include "window/SdlKeyTranslator.h"
#include "window/SdlWindow.h"
#include "window/WindowPresenter.h"

union SDL_Event;

namespace zarnobel {

class WindowDisplay : public Display, private KeySource {
  public:
    // Opens the window; throws WindowUnavailable where there is no display to open it on.
    WindowDisplay();

    TextScreen& screen() override { return screen_; }
    KeySource& keys() override { return *this; }
    void setSoundSilent(std::function<bool()> soundSilent) override;
    void setBeep(std::function<void()> beep) override;
    std::function<void()> whileTuneWaits() override;
    void present() override;
    void writeReport(std::string_view text) override;
    bool answersKeys() const override { return true; }
    void awaitFreshKey() override;
    void giveBack() override;

  private:
    std::optional<std::string> takeKey() override;
    void awaitKey() override;

    // Takes every event that has arrived: keys into the queue, a close, a lost picture.
    void takeEvents();
    // During a tune: keys into the queue, a close ends the program, a lost picture or the blink
    // is drawn again.
    void attendDuringTune();
    void handle(const SDL_Event& event);
    // Waits for a key press that is not a modifier alone, or for the window's close.
    void awaitPress();
    void ringBells();
    // Sleeps in the event wait until an event arrives or the picture or a bell is due.
    void waitForEvent();
    DisplayTime now() const;

    SdlWindow window_;
    WindowPresenter presenter_;
    SdlKeyTranslator translator_;
    TextScreen screen_;
    std::deque<std::string> keys_;
    std::function<bool()> soundSilent_ = [] { return true; };
    std::function<void()> beep_ = [] {};
    int pendingBells_ = 0;
    bool closed_ = false;
    bool keysAnswered_ = false;  // the last key wait before the end has been had
    std::uint64_t presses_ = 0;  // key presses other than a modifier alone, repeats left out
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace zarnobel
