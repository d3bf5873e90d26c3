// What the colour text display shows at one pixel, worked out straight from the font table and
// the CGA palette, pixel by pixel, for the tests to hold the window's pictures against.
#pragma once

#include <cstdint>

#include "console/CgaPalette.h"
#include "console/TextScreen.h"
#include "picture/VgaFont.h"

namespace zarnobel::reference {

constexpr int cellPixelsWide = 9;
constexpr int cellPixelsHigh = 16;
constexpr int frame = 8;
constexpr int pictureWide = 736;
constexpr int pictureHigh = 416;

inline std::uint32_t rgbOf(int colour) {
    const Rgb& rgb = cgaRgb[static_cast<std::size_t>(colour)];
    return std::uint32_t{rgb.red} << 16U | std::uint32_t{rgb.green} << 8U | rgb.blue;
}

// Whether the glyph of `code` sets pixel (x, y) of its 9 x 16 cell; the ninth column copies the
// eighth for the line-drawing codes 192 to 223 and is blank for all others.
inline bool glyphSets(int code, int x, int y) {
    const int byte = vgaFont[static_cast<std::size_t>(code * 16 + y)];
    if (x == 8) {
        return code >= 192 && code <= 223 && (byte & 1) != 0;
    }
    return (byte & (0x80 >> x)) != 0;
}

// The pixel at (x, y) of the picture at scale 1.
inline std::uint32_t pixelAt(const TextScreen::Grid& grid, int border, bool blinkOn, int x, int y) {
    const int cx = x - frame;
    const int cy = y - frame;
    if (cx < 0 || cy < 0 || cx >= 80 * cellPixelsWide || cy >= 25 * cellPixelsHigh) {
        return rgbOf(border);
    }
    const Cell& cell = grid[cy / cellPixelsHigh][cx / cellPixelsWide];
    const bool lit =
        (!cell.blink || blinkOn) && glyphSets(cell.code, cx % cellPixelsWide, cy % cellPixelsHigh);
    return rgbOf(lit ? cell.foreground : cell.background);
}

}  // namespace zarnobel::reference
