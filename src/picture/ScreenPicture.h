// The text display's picture as pixels: every cell drawn from the font in exact CGA colours,
// the border around them, at a whole-number scale. Painting draws only what changed since the
// last paint and tells which rectangle that was.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/TextScreen.h"

namespace zarnobel {

// A pixel as 0x00RRGGBB.
using Pixel = std::uint32_t;

struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
};

class ScreenPicture {
  public:
    explicit ScreenPicture(int scale = 1);

    // Draws the cells and the border that differ from the last paint; blinking cells show their
    // glyph or only their background as `blinkShowsGlyph` says. Returns the changed rectangle.
    PixelRect paint(const TextScreen::Grid& grid, int border, bool blinkShowsGlyph);
    // A new scale: the next paint draws everything. Throws std::bad_alloc, and keeps the old
    // scale and pixels, where the new pixels cannot be had.
    void setScale(int scale);

    int scale() const { return scale_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const Pixel* pixels() const { return pixels_.data(); }
    Pixel pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }

  private:
    // What a cell shows: its glyph (or none, while it blinks off) in its colours.
    struct Look {
        std::uint8_t code = 0;
        std::uint8_t foreground = 0;
        std::uint8_t background = 0;
        bool glyphShown = false;
        friend bool operator==(const Look&, const Look&) = default;
    };
    using Looks = std::array<std::array<Look, TextScreen::columns>, TextScreen::rows>;

    void paintCell(int row, int column, const Look& look);
    void paintBorder(int border);
    void fill(int left, int top, int width, int height, Pixel colour);

    int scale_;
    int width_;
    int height_;
    std::vector<Pixel> pixels_;
    Looks shown_{};
    int shownBorder_ = -1;
    bool painted_ = false;
};

// The CGA colour `colour` (0 to 15) as a pixel.
Pixel cgaPixel(int colour);

// Whether a grid holds a blinking cell whose blink can be seen: a glyph with pixels, in a
// foreground that differs from its background.
bool hasVisibleBlink(const TextScreen::Grid& grid);

}  // namespace zarnobel
