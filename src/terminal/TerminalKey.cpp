/*
 * Turns a key decoded from a terminal's bytes into the key press that the key text tables look up,
 * or into nothing where the PC keyboard has no such key. Modifiers are checked and translated
 * first, then the kind of key picks the conversion. Function keys take a further step, since their
 * number can itself stand for a modifier, depending on the numbering chosen from the terminal
 * type. No state is kept between calls.
 */
#include "terminal/TerminalKey.h"

#include <array>

namespace zarnobel {

namespace {

constexpr long knownModifiers = TerminalKey::shift | TerminalKey::ctrl | TerminalKey::alt;

constexpr unsigned shiftHeld = KeyPress::shift;
constexpr unsigned ctrlHeld = KeyPress::ctrl;
constexpr unsigned altHeld = KeyPress::alt;

constexpr int functionKeysPerGroup = 12;

// The modifiers that terminfo's numbering adds for each group of twelve numbers from F1 on.
constexpr std::array<unsigned, 6> functionKeyGroups = {
    0, shiftHeld, ctrlHeld, ctrlHeld | shiftHeld, altHeld, altHeld | shiftHeld};

constexpr int linuxShiftedFirst = 13;  // Shift-F3
constexpr int linuxShiftedLast = 20;   // Shift-F10
constexpr int linuxShiftOffset = 10;

// Translates bit by bit, as the two sides define their modifier bits separately: 5 (1 + 4) gives
// Shift and Ctrl.
unsigned modifiersOf(long terminalModifiers) {
    return ((terminalModifiers & TerminalKey::shift) != 0 ? shiftHeld : 0) |
           ((terminalModifiers & TerminalKey::ctrl) != 0 ? ctrlHeld : 0) |
           ((terminalModifiers & TerminalKey::alt) != 0 ? altHeld : 0);
}

std::optional<KeyPress> forCharacter(long codepoint, unsigned modifiers) {
    // Checked before the cast, which could wrap a value outside the range into a valid character.
    if (codepoint < 0 || codepoint > 0x10FFFF) {
        return std::nullopt;
    }
    return KeyPress{static_cast<char32_t>(codepoint), modifiers};
}

std::optional<KeyPress> numberedByModifier(long number, unsigned modifiers) {
    const long group = (number - 1) / functionKeysPerGroup;
    // The test for numbers below 1 is needed: for 0 the division rounds -1/12 to group 0, which
    // would pass. Number 27 gives group 2 and key 3, so Ctrl-F3; 73 gives group 6 and is refused.
    if (number < 1 || group >= static_cast<long>(functionKeyGroups.size())) {
        return std::nullopt;
    }
    return KeyPress{FunctionKey{static_cast<int>((number - 1) % functionKeysPerGroup) + 1},
                    functionKeyGroups[static_cast<std::size_t>(group)] | modifiers};
}

std::optional<KeyPress> numberedByLinuxConsole(long number, unsigned modifiers) {
    // Number 15 becomes Shift-F5; 11 and 12 stay unshifted below, and 21 gives nothing.
    if (number >= linuxShiftedFirst && number <= linuxShiftedLast) {
        return KeyPress{FunctionKey{static_cast<int>(number) - linuxShiftOffset},
                        shiftHeld | modifiers};
    }
    if (number >= 1 && number <= functionKeysPerGroup) {
        return KeyPress{FunctionKey{static_cast<int>(number)}, modifiers};
    }
    return std::nullopt;
}

std::optional<KeyPress> forFunctionKey(long number, unsigned modifiers,
                                       FunctionKeyNumbering numbering) {
    return numbering == FunctionKeyNumbering::linuxConsole
               ? numberedByLinuxConsole(number, modifiers)
               : numberedByModifier(number, modifiers);
}

}  // namespace

FunctionKeyNumbering functionKeyNumberingFor(std::string_view terminalType) {
    const bool linuxConsole = terminalType == "linux" || terminalType.starts_with("linux-");
    return linuxConsole ? FunctionKeyNumbering::linuxConsole : FunctionKeyNumbering::byModifier;
}

std::optional<KeyPress> keyPressFor(const TerminalKey& key, FunctionKeyNumbering numbering) {
    // One unknown modifier bit, such as 8, refuses the whole key rather than passing it on as the
    // plain key.
    if (key.modifiers < 0 || (key.modifiers & ~knownModifiers) != 0) {
        return std::nullopt;
    }
    const unsigned modifiers = modifiersOf(key.modifiers);
    switch (key.kind) {
        case TerminalKey::Kind::character:
            return forCharacter(key.code, modifiers);
        case TerminalKey::Kind::named:
            return KeyPress{key.named, modifiers};
        case TerminalKey::Kind::function:
            return forFunctionKey(key.code, modifiers, numbering);
        case TerminalKey::Kind::other:
            break;
    }
    return std::nullopt;
}

}  // namespace zarnobel
