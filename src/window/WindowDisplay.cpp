#include "window/WindowDisplay.h"

#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <cstdint>

#include "console/KeyText.h"

namespace zarnobel {
namespace {

// A modifier or lock key held alone is no key press of its own.
bool isModifierOrLock(SDL_Scancode scancode) {
    return (scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI) ||
           scancode == SDL_SCANCODE_CAPSLOCK || scancode == SDL_SCANCODE_NUMLOCKCLEAR ||
           scancode == SDL_SCANCODE_SCROLLLOCK || scancode == SDL_SCANCODE_MODE;
}

// SDL cannot wait on a descriptor, so a wait that watches one looks at it this often.
constexpr auto descriptorLook = std::chrono::milliseconds(10);

bool hasInput(int fd) {
    pollfd input{.fd = fd, .events = POLLIN, .revents = 0};
    return ::poll(&input, 1, 0) > 0;
}

// SDL's event wait: until an event, or the deadline (nothing: no limit; passed: no wait).
void awaitEvent(std::optional<DisplayClock::time_point> until) {
    if (!until) {
        SDL_WaitEvent(nullptr);
        return;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - DisplayClock::now());
    if (left.count() > 0) {
        SDL_WaitEventTimeout(nullptr,
                             static_cast<int>(std::min<std::int64_t>(left.count(), 60'000)));
    }
}

// Until an event, the deadline, or input on fd, which is looked at every few milliseconds.
bool awaitEventOrInput(std::optional<DisplayClock::time_point> until, int fd) {
    for (;;) {
        if (hasInput(fd)) {
            return true;
        }
        const auto now = DisplayClock::now();
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0 ||
            (until && *until <= now)) {
            return false;
        }
        const auto slice = now + descriptorLook;
        awaitEvent(until ? std::min(*until, slice) : slice);
    }
}

}  // namespace

WindowDisplay::WindowDisplay(std::function<void()> beep)
    : WindowDisplay(std::make_unique<SdlWindow>(), std::move(beep)) {}

WindowDisplay::WindowDisplay(std::unique_ptr<SdlWindow> window, std::function<void()> beep)
    : PictureDisplay([] { return DisplayClock::now(); }, std::move(beep)),
      window_(std::move(window)),
      presenter_(*window_->window()) {}

void WindowDisplay::drawPicture(const TextScreen::Grid& grid, int border, DisplayTime time) {
    presenter_.present(grid, border, time);
}

DisplayEvents WindowDisplay::waitForEvents(const EventWait& wait) {
    DisplayEvents events;
    SDL_Event event;
    if (SDL_PollEvent(&event) == 1) {
        handle(event, events);
        events.readable = wait.readableFd >= 0 && hasInput(wait.readableFd);
    } else if (wait.readableFd >= 0) {
        events.readable = awaitEventOrInput(wait.until, wait.readableFd);
    } else {
        awaitEvent(wait.until);
    }
    while (SDL_PollEvent(&event) == 1) {
        handle(event, events);
    }
    // A close that came while SDL's queue was full is known all the same.
    events.closed = events.closed || window_->closeRequested();
    return events;
}

void WindowDisplay::handle(const SDL_Event& event, DisplayEvents& events) {
    switch (event.type) {
        case SDL_QUIT:
            events.closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                events.closed = true;
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                presenter_.invalidate();
            }
            break;
        case SDL_KEYDOWN:
            if (window_->takeFullScreenKey(event.key)) {
                break;
            }
            if (event.key.repeat == 0 && !isModifierOrLock(event.key.keysym.scancode)) {
                events.keyPressed = true;
            }
            if (const auto press = translator_.keyDown(event.key.keysym)) {
                events.keys.push_back(keyTextFor(*press));
            }
            break;
        case SDL_TEXTINPUT:
            for (const KeyPress& press : translator_.textInput(event.text.text)) {
                events.keys.push_back(keyTextFor(press));
            }
            break;
        default:  // the mouse and everything else do nothing
            break;
    }
}

}  // namespace zarnobel
