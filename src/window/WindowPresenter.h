// Shows the text screen in the window: paints the changed cells into the picture, uploads only
// their rectangle to one streaming texture, and puts the picture centred on a window filled
// with the border colour. Nothing changed, nothing drawn.
#pragma once

#include <optional>

#include "console/TextScreen.h"
#include "picture/BlinkPhase.h"
#include "picture/ScreenPicture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace zarnobel {

class WindowPresenter {
  public:
    explicit WindowPresenter(SDL_Renderer& renderer);
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // Shows the grid as it looks at `time`; true when anything was drawn.
    bool present(const TextScreen::Grid& grid, int border, DisplayTime time);
    // The window's contents were lost (exposed, resized): the next present draws them again.
    void invalidate() { windowValid_ = false; }
    // When the picture next changes by itself: the blink's next phase, if a blink can be seen.
    std::optional<DisplayTime> nextChange(const TextScreen::Grid& grid, DisplayTime time) const;

    const ScreenPicture& picture() const { return picture_; }

  private:
    void fitToWindow();
    int largestScaleShown() const;
    void rescale(int scale);
    void upload(const PixelRect& rect);
    void drawWindow(int border);
    void drawChange(const PixelRect& rect);

    SDL_Renderer& renderer_;
    SDL_Texture* texture_ = nullptr;
    ScreenPicture picture_;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    int left_ = 0;
    int top_ = 0;
    bool windowValid_ = false;
    int windowBorder_ = -1;
};

}  // namespace zarnobel
