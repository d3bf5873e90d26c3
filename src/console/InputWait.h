// What a key source needs from the console session around a wait for input: the screen shown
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

}  // namespace zarnobel
