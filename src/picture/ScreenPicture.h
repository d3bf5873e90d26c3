// The text display's picture as pixels: every cell drawn from the font in exact CGA colours, the
// border around them, at a whole-number scale, painted straight into pixels that someone else
// holds (a window's surface, a canvas). Painting draws only what changed since the last paint
// and tells which rectangle that was.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "console/TextScreen.h"
#include "picture/BlinkPhase.h"

namespace zarnobel {

// A pixel in the format of the pixels painted into; 0x00RRGGBB where nothing else is said.
using Pixel = std::uint32_t;

// The sixteen CGA colours as pixels of the format painted into.
using Palette = std::array<Pixel, 16>;

struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
};

// Pixels to paint into: `width` x `height`, each row `pitch` pixels after the one above.
struct PixelCanvas {
    Pixel* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

class ScreenPicture {
  public:
    explicit ScreenPicture(int scale = 1);

    // Paints the cells and the border that differ from the last paint into `canvas`, with the
    // picture's top left corner at (left, top) of it; what falls outside the canvas is left out.
    // Blinking cells show their glyph or only their background as `blinkShowsGlyph` says.
    // Returns the changed rectangle of the canvas.
    PixelRect paint(const TextScreen::Grid& grid, int border, bool blinkShowsGlyph,
                    const PixelCanvas& canvas, int left, int top, const Palette& palette);
    // A new scale: the next paint draws everything. Throws std::bad_alloc, and keeps the old
    // scale, where what the new one needs cannot be had.
    void setScale(int scale);
    // What was painted is gone (a new canvas, place or palette): the next paint draws everything.
    void invalidate() { painted_ = false; }

    [[nodiscard]] int scale() const { return scale_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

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
    // The columns of one text row that changed, first to last; none where first > last.
    struct Span {
        int first = TextScreen::columns;
        int last = -1;
    };
    // Where a paint goes: the canvas, the picture's corner in it, the colours.
    struct Target {
        const PixelCanvas& canvas;
        int left;
        int top;
        const Palette& palette;
    };

    void paintRow(int row, Span span, const Target& target);
    void copyLine(const Target& target, int pictureX, int pictureY, int width);
    void paintBorder(const Target& target, Pixel colour);
    void fill(const Target& target, const PixelRect& area, Pixel colour);
    static PixelRect onCanvas(const Target& target, const PixelRect& area);
    static Pixel* canvasAt(const Target& target, int x, int y);

    int scale_ = 1;
    int width_ = 0;
    int height_ = 0;
    Looks shown_{};
    int shownBorder_ = -1;
    bool painted_ = false;
    std::vector<Pixel> line_;  // one row of pixels across the picture, at its scale
    std::vector<std::vector<Pixel>> rowMasks_;  // by the nine bits of a cell row
};

// The CGA colour `colour` (0 to 15) as a 0x00RRGGBB pixel.
Pixel cgaPixel(int colour);

// The sixteen CGA colours as 0x00RRGGBB pixels.
Palette cgaPalette();

// Whether a grid holds a blinking cell whose blink can be seen: a glyph with pixels, in a
// foreground that differs from its background.
bool hasVisibleBlink(const TextScreen::Grid& grid);

// When the grid's picture next changes by itself: the blink's next phase after `time`, where a
// blink can be seen; nothing where it cannot.
std::optional<DisplayTime> nextPictureChange(const TextScreen::Grid& grid, DisplayTime time);

}  // namespace zarnobel
