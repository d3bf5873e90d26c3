#include "window/WindowPresenter.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

#include "console/CgaPalette.h"
#include "picture/PictureGeometry.h"

namespace zarnobel {

WindowPresenter::WindowPresenter(SDL_Renderer& renderer) : renderer_(renderer) {
    fitToWindow();
    createTexture();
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
    const PicturePlacement placement = placePicture(width, height);
    left_ = placement.left;
    top_ = placement.top;
    if (placement.scale != picture_.scale() || texture_ == nullptr) {
        picture_.setScale(placement.scale);
        createTexture();
    }
}

void WindowPresenter::createTexture() {
    SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(&renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 picture_.width(), picture_.height());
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
