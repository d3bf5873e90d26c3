// The keyboard the screens read: the pending keys in the order typed, taken one at a time. The
// session is the keyboard; it keeps the keys its display reports.
#pragma once

#include <string>

namespace zarnobel {

class Keyboard {
  public:
    virtual ~Keyboard() = default;
    // The oldest pending key's text at once: one character, or code 0 and a scan code; empty when
    // no key is pending. Never waits for one. Throws ProgramEnd when the input has ended, or the
    // display was closed.
    virtual std::string pollKey() = 0;
    // Lets a prompt sleep until a key may be pending (or the screen must be shown again), instead
    // of polling in a busy loop; the screen is shown before the wait.
    virtual void awaitKey() = 0;
};

}  // namespace zarnobel
