// Shows the text screen on the page's canvas: the picture at its own size (the page scales the
// canvas), only what changed since the last showing, and the page filled with the border colour.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/TextScreen.h"
#include "picture/BlinkPhase.h"
#include "picture/ScreenPicture.h"
#include "web/Page.h"

namespace zarnobel {

class WebPresenter {
  public:
    explicit WebPresenter(Page& page);

    // Shows the grid as it looks at `time`, and its text where that changed; true when anything
    // was drawn.
    bool present(const TextScreen::Grid& grid, int border, DisplayTime time);

  private:
    Page& page_;
    ScreenPicture picture_;
    std::vector<Pixel> pixels_;
    int pageBorder_ = -1;
    std::optional<std::string> pageText_;
};

// The sixteen CGA colours as canvas pixels: R, G, B and an opaque A, in memory order.
Palette canvasPalette();

}  // namespace zarnobel
