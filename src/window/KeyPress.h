// A key press as the window's keyboard reports it, before the key tables turn it into a key text:
// a typed character, a named key or a function key, with the modifiers held.
// (Stands in until the console's own neutral key press is there.)
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace zarnobel {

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
    keypadPeriod,
};

struct FunctionKey {
    int number;  // 1 to 12
    friend bool operator==(const FunctionKey&, const FunctionKey&) = default;
};

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    friend bool operator==(const KeyModifiers&, const KeyModifiers&) = default;
};

struct KeyPress {
    std::variant<char32_t, NamedKey, FunctionKey> key;
    KeyModifiers modifiers;
    friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// The key text of a key press, through the console's key tables.
std::string keyTextFor(const KeyPress& press);

}  // namespace zarnobel
