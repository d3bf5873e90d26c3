#include "web/BrowserKeyTranslator.h"

#include <array>
#include <string>

#include "console/Utf8.h"

namespace zarnobel {
namespace {

struct CodeKey {
    std::string_view code;
    NamedKey key;
};

// Keys that type no character, wherever the layout puts its letters.
constexpr CodeKey namedKeys[] = {
    {"Backspace", NamedKey::backspace},
    {"Tab", NamedKey::tab},
    {"Enter", NamedKey::enter},
    {"Escape", NamedKey::escape},
    {"ArrowUp", NamedKey::up},
    {"ArrowDown", NamedKey::down},
    {"ArrowLeft", NamedKey::left},
    {"ArrowRight", NamedKey::right},
    {"Home", NamedKey::home},
    {"End", NamedKey::end},
    {"PageUp", NamedKey::pageUp},
    {"PageDown", NamedKey::pageDown},
    {"Insert", NamedKey::insert},
    {"Delete", NamedKey::del},
    {"PrintScreen", NamedKey::printScreen},
    {"NumpadEnter", NamedKey::keypadEnter},
};

struct KeypadKey {
    std::string_view code;
    NamedKey withNumLock;
};

// The keypad's keys as they type with Num Lock on; with it off the browser names the cursor and
// editing key in `key`, which the named keys then give.
constexpr KeypadKey keypadKeys[] = {
    {"Numpad0", NamedKey::keypad0},
    {"Numpad1", NamedKey::keypad1},
    {"Numpad2", NamedKey::keypad2},
    {"Numpad3", NamedKey::keypad3},
    {"Numpad4", NamedKey::keypad4},
    {"Numpad5", NamedKey::keypad5},
    {"Numpad6", NamedKey::keypad6},
    {"Numpad7", NamedKey::keypad7},
    {"Numpad8", NamedKey::keypad8},
    {"Numpad9", NamedKey::keypad9},
    {"NumpadDecimal", NamedKey::keypadPeriod},
    {"NumpadAdd", NamedKey::keypadPlus},
    {"NumpadSubtract", NamedKey::keypadMinus},
    {"NumpadMultiply", NamedKey::keypadMultiply},
    {"NumpadDivide", NamedKey::keypadDivide},
    {"NumpadComma", NamedKey::keypadComma},
    {"NumpadEqual", NamedKey::keypadEquals},
};

// What `key` names for the keypad's digits with Num Lock off.
constexpr CodeKey keypadNavigation[] = {
    {"Insert", NamedKey::insert},  {"End", NamedKey::end},
    {"ArrowDown", NamedKey::down}, {"PageDown", NamedKey::pageDown},
    {"ArrowLeft", NamedKey::left}, {"ArrowRight", NamedKey::right},
    {"Home", NamedKey::home},      {"ArrowUp", NamedKey::up},
    {"PageUp", NamedKey::pageUp},  {"Delete", NamedKey::del},
};

constexpr std::string_view modifierAndLockCodes[] = {
    "ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft", "AltRight", "MetaLeft",
    "MetaRight", "CapsLock",   "NumLock",     "ScrollLock",   "OSLeft",  "OSRight",  "ContextMenu"};

template <typename Entry>
const Entry* find(const auto& table, std::string_view name) {
    for (const Entry& entry : table) {
        if (entry.code == name) {
            return &entry;
        }
    }
    return nullptr;
}

// Alt is Alt only without AltGr, which types the layout's own characters.
unsigned modifiersOf(const BrowserKey& key) {
    const bool alt = key.alt && !key.altGraph;
    const bool ctrl = key.ctrl && !key.altGraph;
    return (key.shift ? KeyPress::shift : 0U) | (ctrl ? KeyPress::ctrl : 0U) |
           (alt ? KeyPress::alt : 0U);
}

bool withCtrlOrAlt(unsigned modifiers) {
    return (modifiers & (KeyPress::ctrl | KeyPress::alt)) != 0;
}

// F1 to F12; any other name is no function key of the PC.
std::optional<int> functionKeyNumber(std::string_view code) {
    if (code.size() < 2 || code.size() > 3 || code.front() != 'F') {
        return std::nullopt;
    }
    int number = 0;
    for (const char digit : code.substr(1)) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        number = number * 10 + (digit - '0');
    }
    return number >= 1 && number <= 12 ? std::optional<int>(number) : std::nullopt;
}

// The one character `key` gives, if it gives exactly one.
std::optional<char32_t> singleCharacter(std::string_view key) {
    if (key.empty()) {
        return std::nullopt;
    }
    const char32_t character = takeUtf8Character(key);
    return key.empty() && character != U'\uFFFD' ? std::optional<char32_t>(character)
                                                 : std::nullopt;
}

std::optional<KeyPress> keypadPress(const KeypadKey& keypad, const BrowserKey& key,
                                    unsigned modifiers) {
    if (const auto character = singleCharacter(key.key)) {
        if (withCtrlOrAlt(modifiers)) {
            return KeyPress{keypad.withNumLock, modifiers};
        }
        return KeyPress{*character, 0};
    }
    if (const CodeKey* navigation = find<CodeKey>(keypadNavigation, key.key)) {
        return KeyPress{navigation->key, modifiers};
    }
    return std::nullopt;  // 5 without Num Lock ("Clear") is no key
}

}  // namespace

std::optional<KeyPress> browserKeyPress(const BrowserKey& key) {
    if (key.meta) {
        return std::nullopt;  // the desktop's own shortcuts
    }
    const unsigned modifiers = modifiersOf(key);
    if (const auto number = functionKeyNumber(key.code)) {
        return KeyPress{FunctionKey{*number}, modifiers};
    }
    if (const CodeKey* named = find<CodeKey>(namedKeys, key.code)) {
        return KeyPress{named->key, modifiers};
    }
    if (const KeypadKey* keypad = find<KeypadKey>(keypadKeys, key.code)) {
        return keypadPress(*keypad, key, modifiers);
    }
    const auto character = singleCharacter(key.key);
    if (!character) {
        return std::nullopt;  // a modifier alone, a dead key, a key the PC has not
    }
    if (!withCtrlOrAlt(modifiers)) {
        return KeyPress{*character, 0};  // shift is part of the character typed
    }
    if (*character == U' ') {
        return KeyPress{NamedKey::space, modifiers};
    }
    return KeyPress{*character, modifiers};
}

bool isBrowserKeyPress(const BrowserKey& key) {
    if (key.repeat) {
        return false;
    }
    for (const std::string_view code : modifierAndLockCodes) {
        if (code == key.code) {
            return false;
        }
    }
    return true;
}

}  // namespace zarnobel
