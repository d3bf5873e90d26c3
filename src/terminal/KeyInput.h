// Where the terminal display's keys come from: the terminal through the key decoder, or the bytes
// of a standard input that is no terminal.
#pragma once

#include <cstddef>
#include <optional>

#include "console/DisplayEvents.h"

namespace zarnobel {

class KeyInput {
  public:
    virtual ~KeyInput() = default;
    // The descriptor to wait on for more.
    [[nodiscard]] virtual int fd() const = 0;
    // Adds the keys that have come to events, without waiting, and the input's end once every
    // key before it is given; keys beyond room are dropped or held back.
    virtual void take(DisplayEvents& events, std::size_t room) = 0;
    // Keys are there to take without waiting.
    [[nodiscard]] virtual bool holdsKeys() const = 0;
    // Keys beyond the room are held back rather than dropped (a key stream): with no room, there
    // is nothing to wait for from this input.
    [[nodiscard]] virtual bool holdsBackKeys() const = 0;
    // When a key begun is to be given as it stands, if one is begun.
    [[nodiscard]] virtual std::optional<DisplayClock::time_point> deadline() const = 0;
};

}  // namespace zarnobel
