// The program's window: SDL's video started, a resizable window titled "Zarnobel" at scale 2
// where the display has room (else 1), at the display's own pixels, with the desktop entry's icon
// and window class; the window's own surface takes the picture. Gives all of it back when
// destroyed.
// The pointer's and touch events are switched off (the program has no use for them), and a close
// is noticed as SDL sends it, before its event queue.
#pragma once

#include <atomic>
#include <stdexcept>

struct SDL_Window;
struct SDL_KeyboardEvent;
union SDL_Event;

namespace zarnobel {

// No window can be opened: no display, or SDL cannot reach it. The text is one line.
struct WindowUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SdlWindow {
  public:
    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    [[nodiscard]] SDL_Window* window() const { return window_; }
    // Whether the window's close or SDL's quit has come, also one that a full event queue could
    // not take.
    [[nodiscard]] bool closeRequested() const { return closeRequested_; }
    // Alt-Enter, the desktop's key for full screen, which types nothing: it switches full screen
    // on or off (once a press, not on repeats). True for such a key event, which is then had.
    bool takeFullScreenKey(const SDL_KeyboardEvent& key);

  private:
    static int noticeClose(void* self, SDL_Event* event);

    std::atomic<bool> closeRequested_ = false;
    SDL_Window* window_ = nullptr;
};

}  // namespace zarnobel
