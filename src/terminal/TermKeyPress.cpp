/*
 * Turns a key as libtermkey reports it into the program's own KeyPress, or into nothing where it
 * has no counterpart. keyPressFor first checks and translates the modifiers, then goes by the
 * key's type to a character, a named key or a function key. Function keys also depend on the
 * numbering that functionKeyNumberingFor picks from the terminal type, since the same number can
 * mean different keys on different terminals.
 */
#include "terminal/TermKeyPress.h"

#include <array>
#include <cstring>

namespace zarnobel {

namespace {

// A key with any modifier bit outside these is refused by keyPressFor, not passed on with that bit
// dropped.
constexpr int knownModifiers = TERMKEY_KEYMOD_SHIFT | TERMKEY_KEYMOD_CTRL | TERMKEY_KEYMOD_ALT;

constexpr unsigned shiftHeld = KeyPress::shift;
constexpr unsigned ctrlHeld = KeyPress::ctrl;
constexpr unsigned altHeld = KeyPress::alt;

// Also the highest plain function key that the Linux console numbering accepts.
constexpr int functionKeysPerGroup = 12;

// The modifiers that terminfo's numbering adds for each group of twelve numbers from F1 on.
constexpr std::array<unsigned, 6> functionKeyGroups = {
    0, shiftHeld, ctrlHeld, ctrlHeld | shiftHeld, altHeld, altHeld | shiftHeld};

constexpr int linuxShiftedFirst = 13;  // Shift-F3
constexpr int linuxShiftedLast = 20;   // Shift-F10
// Taken from a shifted number to get the key's own: 13 - 10 = 3 and 20 - 10 = 10.
constexpr int linuxShiftOffset = 10;

// Several symbols may lead to the same named key, but each symbol should stand in the table once,
// as the first match wins.
struct SymbolKey {
    TermKeySym sym;
    NamedKey key;
};

// libtermkey's symbols for the named keys. DEL is the byte most terminals send for Backspace.
// Find and Select stand where Home and End are on a VT220's keypad, and terminals in that
// tradition send their codes for Home and End.
constexpr SymbolKey symbolKeys[] = {
    {TERMKEY_SYM_BACKSPACE, NamedKey::backspace},
    {TERMKEY_SYM_DEL, NamedKey::backspace},
    {TERMKEY_SYM_TAB, NamedKey::tab},
    {TERMKEY_SYM_ENTER, NamedKey::enter},
    {TERMKEY_SYM_ESCAPE, NamedKey::escape},
    {TERMKEY_SYM_SPACE, NamedKey::space},
    {TERMKEY_SYM_UP, NamedKey::up},
    {TERMKEY_SYM_DOWN, NamedKey::down},
    {TERMKEY_SYM_LEFT, NamedKey::left},
    {TERMKEY_SYM_RIGHT, NamedKey::right},
    {TERMKEY_SYM_HOME, NamedKey::home},
    {TERMKEY_SYM_FIND, NamedKey::home},
    {TERMKEY_SYM_END, NamedKey::end},
    {TERMKEY_SYM_SELECT, NamedKey::end},
    {TERMKEY_SYM_PAGEUP, NamedKey::pageUp},
    {TERMKEY_SYM_PAGEDOWN, NamedKey::pageDown},
    {TERMKEY_SYM_INSERT, NamedKey::insert},
    {TERMKEY_SYM_DELETE, NamedKey::del},
    {TERMKEY_SYM_PRINT, NamedKey::printScreen},
    {TERMKEY_SYM_KP0, NamedKey::keypad0},
    {TERMKEY_SYM_KP1, NamedKey::keypad1},
    {TERMKEY_SYM_KP2, NamedKey::keypad2},
    {TERMKEY_SYM_KP3, NamedKey::keypad3},
    {TERMKEY_SYM_KP4, NamedKey::keypad4},
    {TERMKEY_SYM_KP5, NamedKey::keypad5},
    {TERMKEY_SYM_KP6, NamedKey::keypad6},
    {TERMKEY_SYM_KP7, NamedKey::keypad7},
    {TERMKEY_SYM_KP8, NamedKey::keypad8},
    {TERMKEY_SYM_KP9, NamedKey::keypad9},
    {TERMKEY_SYM_KPENTER, NamedKey::keypadEnter},
    {TERMKEY_SYM_KPPLUS, NamedKey::keypadPlus},
    {TERMKEY_SYM_KPMINUS, NamedKey::keypadMinus},
    {TERMKEY_SYM_KPMULT, NamedKey::keypadMultiply},
    {TERMKEY_SYM_KPDIV, NamedKey::keypadDivide},
    {TERMKEY_SYM_KPCOMMA, NamedKey::keypadComma},
    {TERMKEY_SYM_KPPERIOD, NamedKey::keypadPeriod},
    {TERMKEY_SYM_KPEQUALS, NamedKey::keypadEquals},
};

// For a malformed sequence libtermkey can hand over a key type or a symbol outside its own
// enumerations; each is read as the plain number it holds, so that an unknown one matches no key.
template <class Enumeration>
int numberIn(const Enumeration& value) {
    // The copy below fills exactly one int, so an enumeration of another size must not compile.
    static_assert(sizeof(Enumeration) == sizeof(int));
    int number = 0;
    // Copying the bytes gets the number without first reading the value as an enumeration it may
    // not belong to.
    std::memcpy(&number, &value, sizeof number);
    return number;
}

// Each flag is translated by itself, so nothing here relies on libtermkey and KeyPress using the
// same bit values.
unsigned modifiersOf(int termKeyModifiers) {
    return ((termKeyModifiers & TERMKEY_KEYMOD_SHIFT) != 0 ? shiftHeld : 0) |
           ((termKeyModifiers & TERMKEY_KEYMOD_CTRL) != 0 ? ctrlHeld : 0) |
           ((termKeyModifiers & TERMKEY_KEYMOD_ALT) != 0 ? altHeld : 0);
}

std::optional<KeyPress> forCharacter(long codepoint, unsigned modifiers) {
    // 0x10FFFF is the last Unicode code point. The check comes before the cast, which would turn a
    // negative number into a large char32_t.
    if (codepoint < 0 || codepoint > 0x10FFFF) {
        return std::nullopt;
    }
    return KeyPress{static_cast<char32_t>(codepoint), modifiers};
}

// The symbol comes as a plain int, so one outside libtermkey's enumeration simply runs through the
// table and yields nothing.
std::optional<KeyPress> forSymbol(int sym, unsigned modifiers) {
    for (const SymbolKey& key : symbolKeys) {
        if (static_cast<int>(key.sym) == sym) {
            return KeyPress{key.key, modifiers};
        }
    }
    return std::nullopt;
}

// Splits the number, counted from 0, into a group of twelve and a key within it. For 27, 26 / 12 =
// 2 gives Ctrl and 26 % 12 + 1 = 3 gives F3, so it is Ctrl-F3. The six groups cover 1 to 72.
std::optional<KeyPress> numberedByModifier(int number, unsigned modifiers) {
    const int group = (number - 1) / functionKeysPerGroup;
    // Zero needs its own test: (0 - 1) / 12 rounds towards zero to group 0, which would otherwise
    // pass as valid.
    if (number < 1 || group >= static_cast<int>(functionKeyGroups.size())) {
        return std::nullopt;
    }
    // Modifiers reported with the key are joined to those of its group, so 13 with Alt becomes
    // Alt-Shift-F1.
    return KeyPress{FunctionKey{(number - 1) % functionKeysPerGroup + 1},
                    functionKeyGroups[static_cast<std::size_t>(group)] | modifiers};
}

// Here 13 to 20 are Shift-F3 to Shift-F10, so 15 is Shift-F5, where the numbering by modifier
// would make it Shift-F3. Numbers 1 to 12 are the plain keys, and anything above 20 or below 1
// matches none.
std::optional<KeyPress> numberedByLinuxConsole(int number, unsigned modifiers) {
    if (number >= linuxShiftedFirst && number <= linuxShiftedLast) {
        return KeyPress{FunctionKey{number - linuxShiftOffset}, shiftHeld | modifiers};
    }
    if (number >= 1 && number <= functionKeysPerGroup) {
        return KeyPress{FunctionKey{number}, modifiers};
    }
    return std::nullopt;
}

std::optional<KeyPress> forFunctionKey(int number, unsigned modifiers,
                                       FunctionKeyNumbering numbering) {
    return numbering == FunctionKeyNumbering::linuxConsole
               ? numberedByLinuxConsole(number, modifiers)
               : numberedByModifier(number, modifiers);
}

}  // namespace

FunctionKeyNumbering functionKeyNumberingFor(std::string_view terminalType) {
    // The hyphen keeps out names that merely begin with the same letters: "linux-16color" counts,
    // "linuxvt" does not.
    const bool linuxConsole = terminalType == "linux" || terminalType.starts_with("linux-");
    return linuxConsole ? FunctionKeyNumbering::linuxConsole : FunctionKeyNumbering::byModifier;
}

std::optional<KeyPress> keyPressFor(const TermKeyKey& key, FunctionKeyNumbering numbering) {
    if ((key.modifiers & ~knownModifiers) != 0) {
        return std::nullopt;
    }
    const unsigned modifiers = modifiersOf(key.modifiers);
    // The type tells which member of key.code was filled in, so each case reads only its own.
    // Reading the type as a number lets an unknown one reach the default.
    switch (numberIn(key.type)) {
        case TERMKEY_TYPE_UNICODE:
            return forCharacter(key.code.codepoint, modifiers);
        case TERMKEY_TYPE_KEYSYM:
            return forSymbol(numberIn(key.code.sym), modifiers);
        case TERMKEY_TYPE_FUNCTION:
            return forFunctionKey(key.code.number, modifiers, numbering);
        default:  // mouse reports, terminal replies, sequences nobody knows
            return std::nullopt;
    }
}

}  // namespace zarnobel
