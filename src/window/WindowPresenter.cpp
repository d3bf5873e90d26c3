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

WindowPresenter::WindowPresenter(SDL_Renderer& renderer) : renderer_(renderer) {
    fitToWindow();
}

WindowPresenter::~WindowPresenter() {
    SDL_DestroyTexture(texture_);
}

void WindowPresenter::fitToWindow() {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(&renderer_, &width, &height);
    if (width == windowWidth_ && height == windowHeight_ && texture_ != nullptr) {
        return;
    }
    windowWidth_ = width;
    windowHeight_ = height;
    windowValid_ = false;
    const int scale = placePicture(width, height, largestScaleShown()).scale;
    if (scale != picture_.scale() || texture_ == nullptr) {
        rescale(scale);
    }
    const PicturePlacement placement = centrePicture(width, height, picture_.scale());
    left_ = placement.left;
    top_ = placement.top;
}

// A window larger than its screen shows no more of the picture than the screen can. The screen's
// size is in the desktop's units, which a high-density display divides into more pixels.
int WindowPresenter::largestScaleShown() const {
    SDL_Window* window = SDL_RenderGetWindow(&renderer_);
    SDL_Rect bounds{};
    if (window == nullptr ||
        SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) {
        return std::numeric_limits<int>::max();
    }
    int units = 0;
    int unused = 0;
    SDL_GetWindowSize(window, &units, &unused);
    const int pixelsPerUnit = units > 0 ? std::max(1, windowWidth_ / units) : 1;
    return placePicture(bounds.w * pixelsPerUnit, bounds.h * pixelsPerUnit).scale;
}

// The new scale's texture and pixels first; where either cannot be had, the picture stays at the
// scale it has. Only a first picture that cannot be had at all is an error.
void WindowPresenter::rescale(int scale) {
    SDL_Texture* texture =
        SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                          pictureWidth * scale, pictureHeight * scale);
    if (texture != nullptr) {
        try {
            picture_.setScale(scale);
            SDL_DestroyTexture(texture_);
            texture_ = texture;
            return;
        } catch (const std::bad_alloc&) {
            SDL_DestroyTexture(texture);
        }
    }
    if (texture_ == nullptr) {
        throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    }
}

bool WindowPresenter::present(const TextScreen::Grid& grid, int border, DisplayTime time) {
    fitToWindow();
    const PixelRect changed = picture_.paint(grid, border, blinkShowsGlyph(time));
    if (changed.empty() && windowValid_) {
        return false;
    }
    upload(changed);
    if (windowValid_ && border == windowBorder_) {
        drawChange(changed);
    } else {
        drawWindow(border);  // the border colour fills the window around the picture too
    }
    windowValid_ = true;
    windowBorder_ = border;
    return true;
}

void WindowPresenter::upload(const PixelRect& rect) {
    if (rect.empty()) {
        return;
    }
    const SDL_Rect area{rect.left, rect.top, rect.width, rect.height};
    const Pixel* first = picture_.pixels() + rect.top * picture_.width() + rect.left;
    SDL_UpdateTexture(texture_, &area, first, picture_.width() * static_cast<int>(sizeof(Pixel)));
}

void WindowPresenter::drawWindow(int border) {
    const Rgb& colour = cgaRgb[static_cast<std::size_t>(border) & 15U];
    SDL_SetRenderDrawColor(&renderer_, colour.red, colour.green, colour.blue, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(&renderer_);
    const SDL_Rect target{left_, top_, picture_.width(), picture_.height()};
    SDL_RenderCopy(&renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(&renderer_);
}

// The software renderer draws into the window's own surface, which keeps what was drawn: a
// change needs only its own rectangle copied again.
void WindowPresenter::drawChange(const PixelRect& rect) {
    const SDL_Rect source{rect.left, rect.top, rect.width, rect.height};
    const SDL_Rect target{left_ + rect.left, top_ + rect.top, rect.width, rect.height};
    SDL_RenderCopy(&renderer_, texture_, &source, &target);
    SDL_RenderPresent(&renderer_);
}

std::optional<DisplayTime> WindowPresenter::nextChange(const TextScreen::Grid& grid,
                                                       DisplayTime time) const {
    if (!hasVisibleBlink(grid)) {
        return std::nullopt;
    }
    return nextBlinkChange(time);
}

}  // namespace zarnobel
