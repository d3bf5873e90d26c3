/*
 * Paints the text grid into the window's SDL surface and pushes either the whole surface or just
 * the changed rectangle. Each present fetches the surface anew, refits scale, palette and position
 * when the surface differs from the last one, paints through the ScreenPicture and then updates
 * the window. windowValid_ links one present to the next: a lost surface, a refit, a failed lock
 * or push, or invalidate() clears it, and the next present that gets its surface repaints picture
 * and margins in full.
 */
#include "window/WindowPresenter.h"

#include <SDL.h>

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "console/CgaPalette.h"
#include "picture/PictureGeometry.h"

namespace zarnobel {
namespace {

constexpr int pixelBytes = 4;

Palette paletteFor(const SDL_PixelFormat& format) {
    Palette palette{};
    for (std::size_t colour = 0; colour < palette.size(); ++colour) {
        const Rgb& rgb = cgaRgb[colour];
        palette[colour] = SDL_MapRGB(&format, rgb.red, rgb.green, rgb.blue);
    }
    return palette;
}

PixelCanvas canvasOf(SDL_Surface& surface) {
    // The canvas counts its pitch in pixels, SDL in bytes: 2560 bytes a row are 640 pixels.
    return {.pixels = static_cast<Pixel*>(surface.pixels),
            .width = surface.w,
            .height = surface.h,
            .pitch = surface.pitch / pixelBytes};
}

}  // namespace

WindowPresenter::WindowPresenter(SDL_Window& window) : window_(window) {}

bool WindowPresenter::present(const TextScreen::Grid& grid, int border, DisplayTime time) {
    SDL_Surface* surface = SDL_GetWindowSurface(&window_);
    if (surface == nullptr) {
        windowValid_ = false;
        return false;
    }
    // The size is compared as well as the pointer, since a new surface may stand at the old one's
    // address.
    if (surface != surface_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_) {
        fitTo(*surface);
    }
    // A new border colour also changes the margins, which lie outside the picture's own changed
    // rectangle.
    const bool whole = !windowValid_ || border != windowBorder_;
    if (whole) {
        picture_.invalidate();
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        windowValid_ = false;
        return false;
    }
    if (whole) {
        fillAroundThePicture(*surface, border);
    }
    const PixelRect changed = picture_.paint(grid, border, blinkShowsGlyph(time),
                                             canvasOf(*surface), left_, top_, palette_);
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    windowBorder_ = border;
    // A whole repaint is pushed even when no cell changed, because the margins were filled.
    if (!whole && changed.empty()) {
        return false;
    }
    const SDL_Rect area{changed.left, changed.top, changed.width, changed.height};
    const bool pushed = whole ? SDL_UpdateWindowSurface(&window_) == 0
                              : SDL_UpdateWindowSurfaceRects(&window_, &area, 1) == 0;
    // What could not be pushed is not in the window: the next present pushes all of it.
    windowValid_ = pushed;
    return pushed;
}

void WindowPresenter::fitTo(SDL_Surface& surface) {
    // Checked before any drawing, as canvasOf treats the surface's memory as four-byte pixels.
    if (surface.format->BytesPerPixel != pixelBytes) {
        throw std::runtime_error("cannot draw in the window: its pixels are not 32 bits");
    }
    const int scale = placePicture(surface.w, surface.h, largestScaleShown(surface)).scale;
    if (scale != picture_.scale()) {
        try {
            picture_.setScale(scale);
        } catch (const std::bad_alloc&) {
            // Without the memory for the new scale the picture stays at the one it has.
        }
    }
    // Centred by the picture's actual scale, which differs from the wanted one when setScale ran
    // out of memory.
    const PicturePlacement placement = centrePicture(surface.w, surface.h, picture_.scale());
    surface_ = &surface;
    surfaceWidth_ = surface.w;
    surfaceHeight_ = surface.h;
    palette_ = paletteFor(*surface.format);
    left_ = placement.left;
    top_ = placement.top;
    windowValid_ = false;
}

// A window larger than its screen shows no more of the picture than the screen can. The screen's
// size is in the desktop's units, which a high-density display divides into more pixels.
int WindowPresenter::largestScaleShown(const SDL_Surface& surface) const {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(&window_), &bounds) != 0) {
        return std::numeric_limits<int>::max();
    }
    int units = 0;
    int unused = 0;
    SDL_GetWindowSize(&window_, &units, &unused);
    // A surface 1600 pixels wide in a window of 800 units gives 2 pixels a unit.
    const int pixelsPerUnit = units > 0 ? std::max(1, surface.w / units) : 1;
    return placePicture(bounds.w * pixelsPerUnit, bounds.h * pixelsPerUnit).scale;
}

// The border colour around the picture, which paints its own border band.
void WindowPresenter::fillAroundThePicture(SDL_Surface& surface, int border) {
    const Uint32 colour = palette_[static_cast<std::size_t>(border) & 15U];
    const int right = left_ + picture_.width();
    const int bottom = top_ + picture_.height();
    // The top and bottom strips take the full width, the side strips just the picture's height, so
    // none overlap. Where the picture is larger than the window, a strip's size is zero or
    // negative and it is skipped.
    const SDL_Rect margins[] = {
        {0, 0, surface.w, top_},
        {0, bottom, surface.w, surface.h - bottom},
        {0, top_, left_, picture_.height()},
        {right, top_, surface.w - right, picture_.height()},
    };
    for (const SDL_Rect& margin : margins) {
        if (margin.w > 0 && margin.h > 0) {
            SDL_FillRect(&surface, &margin, colour);
        }
    }
}

}  // namespace zarnobel
