#include "window/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "window/PictureGeometry.h"

namespace zarnobel {
namespace {

constexpr const char* windowTitle = "Zarnobel";

[[noreturn]] void unavailable(std::string_view what) {
    throw WindowUnavailable("cannot open a window: " + std::string(what) + ": " + SDL_GetError());
}

bool envSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// SDL would otherwise try drivers that draw on no desktop (the console framebuffer, offscreen);
// an explicit choice of driver is left alone.
void requireDesktopDisplay() {
    if (envSet("SDL_VIDEODRIVER")) {
        return;
    }
    if (!envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY")) {
        throw WindowUnavailable(
            "cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are unset)");
    }
}

int firstScale() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return 1;
    }
    return firstWindowScale(usable.w, usable.h);
}

}  // namespace

SdlWindow::SdlWindow() {
    requireDesktopDisplay();
    // The program handles its own ends; SDL is not to turn signals into quit events. The pixels
    // are scaled by whole numbers in the picture itself, never smoothed.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The window surface is an X shared-memory image of its own, not a texture of a GL renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        unavailable("no video");
    }
    const int scale = firstScale();
    window_ = SDL_CreateWindow(windowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               pictureWidth * scale, pictureHeight * scale, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unavailable("no window");
    }
    SDL_SetWindowMinimumSize(window_, pictureWidth, pictureHeight);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unavailable("no renderer");
    }
    SDL_StartTextInput();
}

SdlWindow::~SdlWindow() {
    SDL_StopTextInput();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

}  // namespace zarnobel
