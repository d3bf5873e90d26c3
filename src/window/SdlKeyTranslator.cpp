#include "window/SdlKeyTranslator.h"

#include <array>
#include <cstdint>

#include "console/Utf8.h"

namespace zarnobel {
namespace {

struct ScancodeKey {
    SDL_Scancode scancode;
    NamedKey key;
};

// Keys that type no character, wherever the keyboard layout puts its letters.
constexpr ScancodeKey namedKeys[] = {
    {SDL_SCANCODE_BACKSPACE, NamedKey::backspace},
    {SDL_SCANCODE_TAB, NamedKey::tab},
    {SDL_SCANCODE_RETURN, NamedKey::enter},
    {SDL_SCANCODE_RETURN2, NamedKey::enter},
    {SDL_SCANCODE_ESCAPE, NamedKey::escape},
    {SDL_SCANCODE_UP, NamedKey::up},
    {SDL_SCANCODE_DOWN, NamedKey::down},
    {SDL_SCANCODE_LEFT, NamedKey::left},
    {SDL_SCANCODE_RIGHT, NamedKey::right},
    {SDL_SCANCODE_HOME, NamedKey::home},
    {SDL_SCANCODE_END, NamedKey::end},
    {SDL_SCANCODE_PAGEUP, NamedKey::pageUp},
    {SDL_SCANCODE_PAGEDOWN, NamedKey::pageDown},
    {SDL_SCANCODE_INSERT, NamedKey::insert},
    {SDL_SCANCODE_DELETE, NamedKey::del},
    {SDL_SCANCODE_PRINTSCREEN, NamedKey::printScreen},
    {SDL_SCANCODE_KP_ENTER, NamedKey::keypadEnter},
};

struct KeypadKey {
    SDL_Scancode scancode;
    NamedKey withNumLock;
    std::optional<NamedKey> withoutNumLock;  // the cursor and editing keys on the digits
};

// With Num Lock on, the keypad types its digits and signs (through text input); without it, its
// digits are the cursor and editing keys, and 5 is none.
constexpr KeypadKey keypadKeys[] = {
    {SDL_SCANCODE_KP_0, NamedKey::keypad0, NamedKey::insert},
    {SDL_SCANCODE_KP_1, NamedKey::keypad1, NamedKey::end},
    {SDL_SCANCODE_KP_2, NamedKey::keypad2, NamedKey::down},
    {SDL_SCANCODE_KP_3, NamedKey::keypad3, NamedKey::pageDown},
    {SDL_SCANCODE_KP_4, NamedKey::keypad4, NamedKey::left},
    {SDL_SCANCODE_KP_5, NamedKey::keypad5, std::nullopt},
    {SDL_SCANCODE_KP_6, NamedKey::keypad6, NamedKey::right},
    {SDL_SCANCODE_KP_7, NamedKey::keypad7, NamedKey::home},
    {SDL_SCANCODE_KP_8, NamedKey::keypad8, NamedKey::up},
    {SDL_SCANCODE_KP_9, NamedKey::keypad9, NamedKey::pageUp},
    {SDL_SCANCODE_KP_PERIOD, NamedKey::keypadPeriod, NamedKey::del},
    {SDL_SCANCODE_KP_PLUS, NamedKey::keypadPlus, NamedKey::keypadPlus},
    {SDL_SCANCODE_KP_MINUS, NamedKey::keypadMinus, NamedKey::keypadMinus},
    {SDL_SCANCODE_KP_MULTIPLY, NamedKey::keypadMultiply, NamedKey::keypadMultiply},
    {SDL_SCANCODE_KP_DIVIDE, NamedKey::keypadDivide, NamedKey::keypadDivide},
    {SDL_SCANCODE_KP_COMMA, NamedKey::keypadComma, NamedKey::keypadComma},
    {SDL_SCANCODE_KP_EQUALS, NamedKey::keypadEquals, NamedKey::keypadEquals},
};

// Left Alt is Alt. Right Alt is left to the layout as AltGr, which types characters of its own.
unsigned modifiersOf(std::uint16_t mod) {
    return ((mod & KMOD_SHIFT) != 0 ? KeyPress::shift : 0U) |
           ((mod & KMOD_CTRL) != 0 ? KeyPress::ctrl : 0U) |
           ((mod & KMOD_LALT) != 0 ? KeyPress::alt : 0U);
}

bool withCtrlOrAlt(unsigned modifiers) {
    return (modifiers & (KeyPress::ctrl | KeyPress::alt)) != 0;
}

std::optional<KeyPress> keypadPress(const KeypadKey& key, std::uint16_t mod) {
    const unsigned modifiers = modifiersOf(mod);
    if ((mod & KMOD_NUM) == 0 && key.withoutNumLock != key.withNumLock) {
        if (!key.withoutNumLock) {
            return std::nullopt;
        }
        return KeyPress{*key.withoutNumLock, modifiers};
    }
    if (!withCtrlOrAlt(modifiers)) {
        return std::nullopt;  // the character comes as text input
    }
    return KeyPress{key.withNumLock, modifiers};
}

// The function keys F1 to F12 lie in one run of scancodes.
std::optional<int> functionKeyNumber(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return scancode - SDL_SCANCODE_F1 + 1;
    }
    return std::nullopt;
}

// A character key's keycode is the character that the layout puts on it, unshifted.
bool isCharacterKeycode(SDL_Keycode keycode) {
    return keycode >= SDLK_SPACE && keycode < SDLK_DELETE;
}

}  // namespace

std::optional<KeyPress> SdlKeyTranslator::keyDown(const SDL_Keysym& key) {
    textTaken_ = false;
    const unsigned modifiers = modifiersOf(key.mod);
    if ((key.mod & KMOD_GUI) != 0) {
        textTaken_ = true;  // the desktop's own shortcuts
        return std::nullopt;
    }
    if (const auto number = functionKeyNumber(key.scancode)) {
        return KeyPress{FunctionKey{*number}, modifiers};
    }
    for (const ScancodeKey& named : namedKeys) {
        if (named.scancode == key.scancode) {
            return KeyPress{named.key, modifiers};
        }
    }
    for (const KeypadKey& keypad : keypadKeys) {
        if (keypad.scancode == key.scancode) {
            const auto press = keypadPress(keypad, key.mod);
            textTaken_ = press.has_value();
            return press;
        }
    }
    if (!isCharacterKeycode(key.sym) || !withCtrlOrAlt(modifiers)) {
        return std::nullopt;
    }
    textTaken_ = true;
    if (key.sym == SDLK_SPACE) {
        return KeyPress{NamedKey::space, modifiers};
    }
    return KeyPress{static_cast<char32_t>(key.sym), modifiers};
}

std::vector<KeyPress> SdlKeyTranslator::textInput(std::string_view utf8) {
    std::vector<KeyPress> presses;
    if (textTaken_) {
        textTaken_ = false;
        return presses;
    }
    while (!utf8.empty()) {
        presses.push_back(KeyPress{takeUtf8Character(utf8), 0});
    }
    return presses;
}

}  // namespace zarnobel
