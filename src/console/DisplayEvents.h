// What a display reports from one wait: the keys that came, and what else happened to it.
#pragma once

#include <chrono>
#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace zarnobel {

using DisplayClock = std::chrono::steady_clock;

struct DisplayEvents {
    // The keys' texts, in the order typed (see KeyText.h); the empty text for a key that gives
    // none.
    std::vector<std::string> keys;
    // A key went down, even one that gives no key text (a modifier alone does not count).
    bool keyPressed = false;
    // The user closed the display: the program ends at once, as at its normal end.
    bool closed = false;
    // The keys' input has ended: thrown once the keys before it have been taken (a ProgramEnd for
    // the end of a key stream, a failure for a terminal that went away).
    std::exception_ptr inputEnd;
    // The descriptor the wait also watched has something to read, or has ended.
    bool readable = false;
};

// What the session wants from a wait.
enum class EventWant {
    // Keys and everything else: a prompt waits.
    keysAndEvents,
    // Only what cannot wait (a close, a lost picture), as during a tune. A display whose keys
    // wait where they are until asked for leaves them there; one whose keys come in the same
    // queue as its other events reports them too.
    eventsOnly,
};

// What a wait for events is to wait for, and how long.
struct EventWait {
    // Nothing: no limit; a time that has passed: no wait.
    std::optional<DisplayClock::time_point> until;
    EventWant want = EventWant::keysAndEvents;
    // At most this many keys are wanted; a display may hold the rest back where it loses none by
    // that (a key stream), or report them to be dropped.
    std::size_t keyRoom = 0;
    // Also ends the wait when this descriptor has something to read (a file being read); -1 for
    // none.
    int readableFd = -1;
};

}  // namespace zarnobel
