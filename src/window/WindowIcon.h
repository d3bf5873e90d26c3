// The window's icon: the desktop entry's drawing, an XPM of one character a pixel, as pixels at a
// whole scale (every pixel of the drawing a square, as on the text display).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zarnobel {

// The drawing's rows as in the XPM: "width height colours 1", the colours ("W c #FFFFFF",
// "  c None"), then the pixel rows. Generated at build time.
extern const std::vector<std::string_view> iconDrawing;

struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // row by row, 0xAARRGGBB; None is transparent
};

// The drawing at `scale`; empty where the rows are no drawing of this kind.
IconPixels iconPixels(const std::vector<std::string_view>& drawing, int scale);

}  // namespace zarnobel
