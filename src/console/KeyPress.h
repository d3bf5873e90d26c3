// One key as pressed, whatever keyboard reports it: a typed character, a named key or a function
// key, with the modifiers held down. The key text tables turn it into what pollKey returns.
#pragma once

#include <cstdint>
#include <variant>

namespace zarnobel {

// The keys that have a name rather than a character of their own.
enum class NamedKey : std::uint8_t {
    backspace,
    tab,
    enter,
    escape,
    space,
    up,
    down,
    left,
    right,
    home,
    end,
    pageUp,
    pageDown,
    insert,
    del,
    printScreen,
    keypad0,
    keypad1,
    keypad2,
    keypad3,
    keypad4,
    keypad5,
    keypad6,
    keypad7,
    keypad8,
    keypad9,
    keypadEnter,
    keypadPlus,
    keypadMinus,
    keypadMultiply,
    keypadDivide,
    keypadComma,
    keypadPeriod,
    keypadEquals,
};

// F1 to F12, by number; any other number names no key.
struct FunctionKey {
    int number = 0;
    bool operator==(const FunctionKey&) const = default;
};

struct KeyPress {
    static constexpr unsigned shift = 1;
    static constexpr unsigned ctrl = 2;
    static constexpr unsigned alt = 4;

    // A character as its Unicode code point.
    std::variant<char32_t, NamedKey, FunctionKey> key;
    // shift, ctrl and alt, or-ed together.
    unsigned modifiers = 0;

    bool operator==(const KeyPress&) const = default;
};

}  // namespace zarnobel
