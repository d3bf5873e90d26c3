#include "window/SdlWindow.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/PrintableText.h"
#include "picture/DesktopScaling.h"
#include "picture/PictureGeometry.h"
#include "window/DisplayProbe.h"
#include "window/WindowIcon.h"
#include "window/XDisplayLoss.h"
#include "window/XEventsToGoneWindows.h"

namespace zarnobel {
namespace {

constexpr const char* windowTitle = "Zarnobel";
// The window class that the desktop entry's StartupWMClass names.
constexpr const char* windowClass = "zarnobel";
// The icon's drawing is 16 x 16; desktops show 48 x 48 and smaller.
constexpr int iconScale = 3;

[[noreturn]] void unavailable(std::string_view what) {
    throw WindowUnavailable("cannot open a window: " + std::string(what) + ": " +
                            printableText(SDL_GetError()));
}

bool envSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

struct DesktopDisplay {
    const char* variable;
    const char* driver;
};
constexpr DesktopDisplay desktopDisplays[] = {{"DISPLAY", "x11"}, {"WAYLAND_DISPLAY", "wayland"}};

// The drivers of the displays named, as SDL's list ("x11,wayland"), the names as they may be
// shown ("DISPLAY=:1, WAYLAND_DISPLAY=wayland-0"), and the X display's resources where it answered.
struct NamedDisplays {
    std::string drivers;
    std::string names;
    std::string xResources;
};

// A display that does not answer in a few seconds is taken as none.
constexpr std::chrono::milliseconds displayAnswerLimit{4000};

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Whether SDL can use the display the variable names. SDL's drivers would wait without limit on
// an X server or a Wayland compositor that never answers.
bool reachable(std::string_view driver, const std::string& name, NamedDisplays& named) {
    if (driver == "wayland") {
        return waylandDisplayAnswers(waylandSocketPath(name, variable("XDG_RUNTIME_DIR")),
                                     displayAnswerLimit);
    }
    std::optional<std::string> resources = xDisplayResources(name, displayAnswerLimit);
    if (resources) {
        named.xResources = std::move(*resources);
    }
    return resources.has_value();
}

NamedDisplays namedDisplays() {
    NamedDisplays named;
    for (const auto& [variable, driver] : desktopDisplays) {
        if (envSet(variable)) {
            named.names += (named.names.empty() ? "" : ", ") + std::string(variable) + "=" +
                           printableText(std::getenv(variable));
            if (reachable(driver, std::getenv(variable), named)) {
                named.drivers += (named.drivers.empty() ? "" : ",") + std::string(driver);
            }
        }
    }
    return named;
}

[[noreturn]] void cannotReach(const NamedDisplays& named) {
    throw WindowUnavailable("cannot open a window: cannot reach the display (" + named.names + ")");
}

// SDL would otherwise try drivers that draw on no desktop (the console framebuffer, offscreen),
// also when the display named cannot be reached, and run on in a window no one sees; an
// explicit choice of driver is left alone.
// The displays named, of which SDL is to use only those that answer.
std::optional<NamedDisplays> requireDesktopDisplay() {
    if (envSet("SDL_VIDEODRIVER")) {
        return std::nullopt;
    }
    NamedDisplays named = namedDisplays();
    if (named.names.empty()) {
        throw WindowUnavailable(
            "cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are unset)");
    }
    if (named.drivers.empty()) {
        cannotReach(named);
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, named.drivers.c_str());
    return named;
}

void startVideo(const std::optional<NamedDisplays>& named) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        return;
    }
    if (named) {
        cannotReach(*named);
    }
    unavailable("no video");
}

// Events the program has no use for: switched off, they never fill SDL's event queue.
constexpr Uint32 unusedEvents[] = {
    SDL_MOUSEMOTION,   SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,
    SDL_FINGERDOWN,    SDL_FINGERUP,        SDL_FINGERMOTION,  SDL_MULTIGESTURE,
    SDL_DOLLARGESTURE, SDL_DOLLARRECORD,    SDL_JOYAXISMOTION, SDL_CONTROLLERAXISMOTION,
    SDL_SENSORUPDATE,  SDL_DROPFILE,        SDL_DROPTEXT,      SDL_DROPBEGIN,
    SDL_DROPCOMPLETE,
};

void switchOffUnusedEvents() {
    for (const Uint32 type : unusedEvents) {
        SDL_EventState(type, SDL_IGNORE);
    }
}

bool isClose(const SDL_Event& event) {
    return event.type == SDL_QUIT ||
           (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

void setIcon(SDL_Window* window) {
    IconPixels icon = iconPixels(iconDrawing, iconScale);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon.argb.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
        SDL_SetWindowIcon(window, surface);  // copied by SDL
        SDL_FreeSurface(surface);
    }
}

// On X the window's size is in the display's pixels, so the desktop's own scaling (GDK_SCALE,
// Xft.dpi) is the program's to apply; Wayland compositors scale the window themselves.
int firstScale(const std::optional<NamedDisplays>& named) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return 1;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool onX = driver != nullptr && std::string_view(driver) == "x11";
    const double scaling =
        onX ? desktopScaling(variable("GDK_SCALE"), named ? named->xResources : "") : 1.0;
    return firstWindowScale(usable.w, usable.h, scaling);
}

}  // namespace

SdlWindow::SdlWindow() {
    const std::optional<NamedDisplays> named = requireDesktopDisplay();
    // The program handles its own ends; SDL is not to turn signals into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The window surface is an X shared-memory image of its own, not a texture of a GL renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL reads the window class from the environment; one the user has set stays.
    setenv("SDL_VIDEO_X11_WMCLASS", windowClass, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass, 0);
    // Before SDL's start: SDL keeps the error handler it finds and puts it back as it closes its
    // connections, which is when an event sent to the window just destroyed is answered.
    forgiveEventsSentToGoneWindows();
    startVideo(named);
    endQuietlyWhenTheXDisplayGoes();
    switchOffUnusedEvents();
    SDL_AddEventWatch(&SdlWindow::noticeClose, this);
    const int scale = firstScale(named);
    window_ = SDL_CreateWindow(windowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               pictureWidth * scale, pictureHeight * scale,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        SDL_DelEventWatch(&SdlWindow::noticeClose, this);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unavailable("no window");
    }
    SDL_SetWindowMinimumSize(window_, pictureWidth, pictureHeight);
    setIcon(window_);
    SDL_StartTextInput();
}

// SDL calls its event watches for every event it sends, before it puts the event in its queue,
// which drops events while it is full.
int SdlWindow::noticeClose(void* self, SDL_Event* event) {
    if (isClose(*event)) {
        static_cast<SdlWindow*>(self)->closeRequested_ = true;
    }
    return 0;
}

bool SdlWindow::takeFullScreenKey(const SDL_KeyboardEvent& key) {
    const bool enter =
        key.keysym.scancode == SDL_SCANCODE_RETURN || key.keysym.scancode == SDL_SCANCODE_KP_ENTER;
    const bool altAlone = (key.keysym.mod & KMOD_ALT) != 0 &&
                          (key.keysym.mod & (KMOD_CTRL | KMOD_SHIFT | KMOD_GUI)) == 0;
    if (!enter || !altAlone) {
        return false;
    }
    if (key.repeat == 0) {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0U : Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP});
    }
    return true;
}

SdlWindow::~SdlWindow() {
    SDL_StopTextInput();
    SDL_DestroyWindow(window_);
    SDL_DelEventWatch(&SdlWindow::noticeClose, this);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

}  // namespace zarnobel
