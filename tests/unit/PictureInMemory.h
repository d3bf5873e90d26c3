// A screen picture painted into pixels of its own, the picture's corner at theirs, in the CGA
// colours as 0x00RRGGBB: what the tests read pixel by pixel.
#pragma once

#include <vector>

#include "picture/ScreenPicture.h"

namespace zarnobel {

class PictureInMemory {
  public:
    explicit PictureInMemory(int scale = 1)
        : picture_(scale),
          pixels_(static_cast<std::size_t>(picture_.width()) *
                  static_cast<std::size_t>(picture_.height())) {}

    PixelRect paint(const TextScreen::Grid& grid, int border, bool blinkShowsGlyph) {
        const PixelCanvas canvas{pixels_.data(), width(), height(), width()};
        return picture_.paint(grid, border, blinkShowsGlyph, canvas, 0, 0, cgaPalette());
    }

    int scale() const { return picture_.scale(); }
    int width() const { return picture_.width(); }
    int height() const { return picture_.height(); }
    Pixel pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width() + x)]; }

  private:
    ScreenPicture picture_;
    std::vector<Pixel> pixels_;
};

}  // namespace zarnobel
