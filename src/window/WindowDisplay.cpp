#include "window/WindowDisplay.h"

#include <SDL.h>

#include <algorithm>

#include "console/KeyText.h"
#include "console/ProgramEnd.h"

namespace zarnobel {
namespace {

constexpr int bellRecheckMs = 10;

// A modifier or lock key held alone is no key press of its own.
bool isModifierOrLock(SDL_Scancode scancode) {
    return (scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI) ||
           scancode == SDL_SCANCODE_CAPSLOCK || scancode == SDL_SCANCODE_NUMLOCKCLEAR ||
           scancode == SDL_SCANCODE_SCROLLLOCK || scancode == SDL_SCANCODE_MODE;
}

int millisecondsUntil(DisplayTime from, DisplayTime until) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - from).count();
    return static_cast<int>(std::clamp<std::int64_t>(wait, 0, 60'000));
}

}  // namespace

WindowDisplay::WindowDisplay() : presenter_(*window_.window()) {}

void WindowDisplay::setSoundSilent(std::function<bool()> soundSilent) {
    soundSilent_ = std::move(soundSilent);
}

void WindowDisplay::setBeep(std::function<void()> beep) {
    beep_ = std::move(beep);
}

std::function<void()> WindowDisplay::whileTuneWaits() {
    return [this] { attendDuringTune(); };
}

// Nothing draws on the screen while a tune plays, so only a lost picture or the blink shows here.
// Bells wait for the tune's end, in the present after it.
void WindowDisplay::attendDuringTune() {
    takeEvents();
    if (closed_) {
        throw ProgramEnd{0};
    }
    presenter_.present(screen_.grid(), screen_.border(), now());
}

DisplayTime WindowDisplay::now() const {
    return std::chrono::steady_clock::now() - start_;
}

void WindowDisplay::present() {
    takeEvents();
    pendingBells_ += screen_.takeBellRequests();
    presenter_.present(screen_.grid(), screen_.border(), now());
    ringBells();
}

// One beep however many bell characters came since the last one: beeps in a row would only
// sound as one long tone.
void WindowDisplay::ringBells() {
    if (pendingBells_ > 0 && soundSilent_()) {
        beep_();
        pendingBells_ = 0;
    }
}

void WindowDisplay::writeReport(std::string_view text) {
    screen_.writeConsoleOutput(text);
}

std::optional<std::string> WindowDisplay::takeKey() {
    takeEvents();
    if (closed_) {
        throw ProgramEnd{0};
    }
    if (keys_.empty()) {
        return std::nullopt;
    }
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void WindowDisplay::awaitKey() {
    present();
    if (keys_.empty() && !closed_) {
        waitForEvent();
    }
}

void WindowDisplay::awaitFreshKey() {
    takeEvents();
    keys_.clear();
    awaitPress();
    keysAnswered_ = true;
}

void WindowDisplay::awaitPress() {
    const std::uint64_t pressesBefore = presses_;
    for (;;) {
        present();  // takes the events that have come
        if (closed_ || presses_ != pressesBefore) {
            keys_.clear();
            return;
        }
        waitForEvent();
    }
}

void WindowDisplay::waitForEvent() {
    const DisplayTime time = now();
    std::optional<int> limit;
    if (const auto change = presenter_.nextChange(screen_.grid(), time)) {
        limit = millisecondsUntil(time, *change);
    }
    if (pendingBells_ > 0) {
        limit = std::min(limit.value_or(bellRecheckMs), bellRecheckMs);
    }
    if (limit) {
        SDL_WaitEventTimeout(nullptr, *limit);
    } else {
        SDL_WaitEvent(nullptr);
    }
}

void WindowDisplay::takeEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
        handle(event);
    }
    closed_ = closed_ || window_.closeRequested();
}

void WindowDisplay::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                closed_ = true;
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                presenter_.invalidate();
            }
            break;
        case SDL_KEYDOWN:
            if (window_.takeFullScreenKey(event.key)) {
                break;
            }
            if (event.key.repeat == 0 && !isModifierOrLock(event.key.keysym.scancode)) {
                ++presses_;
            }
            if (const auto press = translator_.keyDown(event.key.keysym)) {
                keys_.push_back(keyTextFor(*press));
            }
            break;
        case SDL_TEXTINPUT:
            for (const KeyPress& press : translator_.textInput(event.text.text)) {
                keys_.push_back(keyTextFor(press));
            }
            break;
        default:  // the mouse and everything else do nothing
            break;
    }
}

// The last screen stays in view, as on the terminal, until the user closes the window or presses
// a key; after the fatal report's key it goes at once.
void WindowDisplay::giveBack() {
    if (!keysAnswered_) {
        keysAnswered_ = true;
        awaitPress();
    }
    closed_ = true;
}

}  // namespace zarnobel
