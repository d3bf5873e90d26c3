// Shows the text screen in the window: paints the changed cells straight into the window's own
// surface (the one frame the window holds) and hands X only their rectangle; the picture stands
// centred on a window filled with the border colour. Nothing changed, nothing drawn.
#pragma once

#include "console/TextScreen.h"
#include "picture/BlinkPhase.h"
#include "picture/ScreenPicture.h"

struct SDL_Window;
struct SDL_Surface;

namespace zarnobel {

class WindowPresenter {
  public:
    explicit WindowPresenter(SDL_Window& window);
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // Shows the grid as it looks at `time`; true when anything was drawn. A window whose pixels
    // cannot be had (too large for the memory left) shows nothing until they can.
    bool present(const TextScreen::Grid& grid, int border, DisplayTime time);
    // The window's contents were lost (exposed, resized): the next present draws them again.
    void invalidate() { windowValid_ = false; }

  private:
    // Takes a new or resized surface: its colour format, the scale and the picture's place.
    void fitTo(SDL_Surface& surface);
    [[nodiscard]] int largestScaleShown(const SDL_Surface& surface) const;
    void fillAroundThePicture(SDL_Surface& surface, int border);

    SDL_Window& window_;
    ScreenPicture picture_;
    SDL_Surface* surface_ = nullptr;
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    Palette palette_{};
    int left_ = 0;
    int top_ = 0;
    bool windowValid_ = false;
    int windowBorder_ = -1;
};

}  // namespace zarnobel
