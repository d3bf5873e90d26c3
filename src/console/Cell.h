// One character position of the text screen: a code page 437 code and its colours.
#pragma once

#include <cstdint>

namespace zarnobel {

struct Cell {
    std::uint8_t code = 32;
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
    bool blink = false;

    friend bool operator==(const Cell&, const Cell&) = default;
};

}  // namespace zarnobel
