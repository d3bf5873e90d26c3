#include "session/Session.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <thread>
#include <utility>

#include "console/ProgramEnd.h"

namespace zarnobel {
namespace {

constexpr auto keyWaitPause = std::chrono::milliseconds(100);
// How often a bell that waits for the tunes' end looks again.
constexpr auto bellRecheck = std::chrono::milliseconds(10);
constexpr std::string_view hitAnyKey = "\r\nHit any key to return to system";

}  // namespace

void Session::sleepingPause(DisplayClock::duration duration) {
    std::this_thread::sleep_for(duration);
}

Session::Session(Display& display, TickClock& clock, ToneGenerator& speaker, Pause pause)
    : display_(display),
      clock_(clock),
      pause_(std::move(pause)),
      player_(clock, speaker),
      console_{display_.screen(), *this, player_, [this] { present(); },
               [this](int fd, Console::KeyTest leaves, Console::LeaveLook leaveLook) {
                   return awaitFile(fd, leaves, leaveLook);
               }} {
    player_.setBeforeWait([this] { present(); });
    player_.setWhileWaiting([this](DisplayClock::time_point until) { attendDuringTune(until); });
}

// Nothing escapes: a failure on the way out (the output, no memory for the last screen) is
// told by main where it can be, and the display has been given back by then.
Session::~Session() {
    try {
        finish();
    } catch (...) {  // NOLINT(bugprone-empty-catch): a destructor throws nothing
    }
}

void Session::present() {
    bellPending_ = display_.screen().takeBellRequests() > 0 || bellPending_;
    display_.show();
    if (afterFirstShow_) {
        std::exchange(afterFirstShow_, nullptr)();
    }
    if (bellPending_ && player_.silent()) {
        display_.ring();
        bellPending_ = false;
    }
}

// Keys read before the input ended are still given; the end comes after the last of them. While
// the screen cannot be seen, keys queued before it went stay queued.
std::string Session::pollKey() {
    takeArrivedKeys();
    throwIfClosed();
    if (!display_.screenVisible()) {
        return {};
    }
    if (auto key = keys_.take()) {
        return std::move(*key);
    }
    if (inputEnd_) {
        std::rethrow_exception(inputEnd_);
    }
    return {};
}

// A look that finds only keys without a text looks again, so that a key typed after them is
// seen at once.
void Session::takeArrivedKeys() {
    while (!inputEnd_ && !closed_) {
        DisplayEvents events = look({.until = DisplayClock::now(), .keyRoom = keys_.room()});
        const bool gaveKeys = !events.keys.empty();
        take(events);
        if (!gaveKeys || !keys_.empty()) {
            return;
        }
    }
}

void Session::awaitKey() {
    present();
    if (inputEnd_ || (!keys_.empty() && display_.screenVisible())) {
        return;
    }
    take(look({.until = deadline(), .keyRoom = keys_.room()}));
    throwIfClosed();
}

// Waits on the display until the tune's next due tick, answering it meanwhile. Keys typed while
// the screen cannot be seen are read during tunes too, so that they are dropped and none of them
// is left to act once it shows; a look that finds keys looks again, so that all are had.
void Session::attendDuringTune(DisplayClock::time_point until) {
    for (;;) {
        const EventWant want =
            typedKeysAreDropped() ? EventWant::keysAndEvents : EventWant::eventsOnly;
        const auto displayDue = display_.nextDeadline();
        DisplayEvents events = look({.until = displayDue ? std::min(until, *displayDue) : until,
                                     .want = want,
                                     .keyRoom = keys_.room()});
        take(events);
        throwIfClosed();
        display_.show();
        if (!lookFoundKeys_ && DisplayClock::now() >= until) {
            return;
        }
    }
}

// A file that has more at once (a regular one always has) costs one look and no present. A file
// that makes the read wait shows the screen first and waits together with the keys. A key that
// leaves, leaves once the read would wait, and also where `leaveLook` asks for it before every
// read: a file that always has more (a FIFO fed without a pause, a huge sparse file) is left at
// once all the same.
bool Session::awaitFile(int fd, Console::KeyTest leaves, Console::LeaveLook leaveLook) {
    for (bool first = true;; first = false) {
        if (!first) {
            present();
            if (takeLeavingKey(leaves)) {
                return false;
            }
        }
        const auto until = first ? DisplayClock::now() : deadline();
        DisplayEvents events = look({.until = until, .keyRoom = keys_.room(), .readableFd = fd});
        const bool readable = events.readable;
        take(events);
        throwIfClosed();
        if (readable) {
            return leaveLook == Console::LeaveLook::onceReadWaits || !takeLeavingKey(leaves);
        }
    }
}

bool Session::takeLeavingKey(Console::KeyTest leaves) {
    return display_.screenVisible() && keys_.takeThrough(leaves);
}

std::optional<DisplayClock::time_point> Session::deadline() const {
    std::optional<DisplayClock::time_point> until = display_.nextDeadline();
    if (bellPending_) {
        const auto recheck = DisplayClock::now() + bellRecheck;
        until = until ? std::min(*until, recheck) : recheck;
    }
    return until;
}

bool Session::typedKeysAreDropped() const {
    return display_.answersKeys() && !display_.screenVisible();
}

// Keys typed while the screen cannot be seen (a terminal too small for it) would answer prompts
// no one has seen: they are dropped, without an error tune. What the wait began with counts, as a
// key read together with the resize that shows the screen was typed before it was shown. Keys
// from a pipe are typed at no screen; they wait until it shows.
DisplayEvents Session::look(const EventWait& wait) {
    const bool dropKeys = typedKeysAreDropped();
    DisplayEvents events = display_.waitForEvents(wait);
    lookFoundKeys_ = !events.keys.empty();
    if (dropKeys) {
        events.keys.clear();
        events.keyPressed = false;
    }
    return events;
}

void Session::take(const DisplayEvents& events) {
    for (const std::string& text : events.keys) {
        if (!text.empty()) {
            keys_.push(text);
        }
    }
    closed_ = closed_ || events.closed;
    if (events.inputEnd && !inputEnd_) {
        inputEnd_ = events.inputEnd;
    }
}

void Session::throwIfClosed() const {
    if (closed_) {
        throw ProgramEnd{0};
    }
}

int Session::reportFatalError(const FatalErrorRaised& error) {
    display_.writeReport(fatalReportText(error));
    player_.stop();
    if (display_.answersKeys()) {
        display_.writeReport(hitAnyKey);
        present();
        pause_(keyWaitPause);
        dropTypedKeys();
        awaitPress();
        lastKeyAnswered_ = true;
        display_.writeReport("\r\n");
    }
    return error.errorNumber;
}

void Session::dropTypedKeys() {
    DisplayEvents typed = look({.until = DisplayClock::now(), .keyRoom = KeyQueue::capacity});
    typed.keys.clear();
    take(typed);
    keys_.clear();
}

void Session::awaitPress() {
    while (!closed_ && !inputEnd_) {
        present();
        DisplayEvents events = look({.until = deadline(), .keyRoom = KeyQueue::capacity});
        const bool pressed = events.keyPressed;
        events.keys.clear();
        take(events);
        if (pressed) {
            return;
        }
    }
}

void Session::finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    player_.stop();
    clock_.halt();  // no tick step may reach the player after this
    try {
        present();
        if (display_.holdsLastScreen() && !lastKeyAnswered_) {
            awaitPress();
        }
    } catch (...) {
        display_.giveBack();
        throw;
    }
    display_.giveBack();
}

}  // namespace zarnobel
