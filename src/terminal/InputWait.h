// What a key source needs from the terminal display around a wait for input: the screen shown
// first, how long it may sleep, and a descriptor that wakes it early (a resize).
#pragma once

namespace zarnobel {

class InputWait {
  public:
    virtual ~InputWait() = default;
    virtual void beforeWait() = 0;
    // Milliseconds to sleep at most, or -1 for no limit.
    virtual int waitLimitMs() = 0;
    virtual int wakeFd() = 0;
    virtual void onWake() = 0;
};

// Waits up to limitMs (-1 for no limit) for input on fd, or its end, or for the wake descriptor,
// whose wake is passed on to onWake. True when input (or its end) is there.
bool awaitInputOrWake(int fd, InputWait& wait, int limitMs);

}  // namespace zarnobel
