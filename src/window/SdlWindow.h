// The program's window: SDL's video started, a resizable window titled "Zarnobel" at scale 2
// where the display has room (else 1), and a renderer for it. Gives all of it back when destroyed.
#pragma once

#include <stdexcept>

struct SDL_Window;
struct SDL_Renderer;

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

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace zarnobel
