// Whether a window shows a screen: every pixel of its surface read back, the border colour around
// the picture and the picture at the largest whole scale that fits, centred, as the font table
// and the CGA palette give it.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ReferencePicture.h"
#include "console/TextScreen.h"

namespace zarnobel {

// The window's surface as 0x00RRGGBB pixels, row by row.
inline std::vector<std::uint32_t> readWindow(SDL_Window& window, int& width, int& height) {
    SDL_Surface* surface = SDL_GetWindowSurface(&window);
    width = surface != nullptr ? surface->w : 0;
    height = surface != nullptr ? surface->h : 0;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    if (surface != nullptr) {
        SDL_ConvertPixels(width, height, surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4);
    }
    return pixels;
}

inline testing::AssertionResult windowShows(SDL_Window& window, const TextScreen::Grid& grid,
                                            int border, bool blinkOn, int expectedScale) {
    int width = 0;
    int height = 0;
    const auto pixels = readWindow(window, width, height);
    const int scale = std::min(width / reference::pictureWide, height / reference::pictureHigh);
    if (scale != expectedScale) {
        return testing::AssertionFailure()
               << "scale " << scale << " in " << width << " x " << height;
    }
    const int left = (width - reference::pictureWide * scale) / 2;
    const int top = (height - reference::pictureHigh * scale) / 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int px = x - left;
            const int py = y - top;
            const bool inside = px >= 0 && py >= 0 && px < reference::pictureWide * scale &&
                                py < reference::pictureHigh * scale;
            const std::uint32_t expected =
                inside ? reference::pixelAt(grid, border, blinkOn, px / scale, py / scale)
                       : reference::rgbOf(border);
            const std::uint32_t shown = pixels[static_cast<std::size_t>(y * width + x)] & 0xFFFFFFU;
            if (shown != expected) {
                return testing::AssertionFailure()
                       << "window pixel (" << x << ", " << y << ") of " << width << " x " << height
                       << " is " << std::hex << shown << ", expected " << expected;
            }
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace zarnobel
