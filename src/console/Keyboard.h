// The keyboard: pending keys in the order typed, taken one at a time by pollKey.
#pragma once

#include <optional>
#include <string>

namespace zarnobel {

// Where keys come from: the session, which keeps the keys its display reports.
class KeySource {
  public:
    virtual ~KeySource() = default;
    // The oldest pending key: its key text, or the empty text for a key that gives none.
    // Nothing when no key is pending; never waits for one. Throws ProgramEnd when the input has
    // ended, or the display was closed.
    virtual std::optional<std::string> takeKey() = 0;
    // Blocks until a key may be pending (or the screen must be shown again); the screen is shown
    // before the wait.
    virtual void awaitKey() = 0;
};

class Keyboard {
  public:
    explicit Keyboard(KeySource& source) : source_(source) {}

    // A key text at once: empty when no key is waiting, one character, or code 0 and a scan code.
    std::string pollKey();
    // Lets a prompt sleep until a key may be there, instead of polling in a busy loop.
    void awaitKey() { source_.awaitKey(); }

  private:
    KeySource& source_;
};

}  // namespace zarnobel
