#include "console/KeyText.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "console/Cp437.h"

namespace zarnobel {

namespace {

// What a key gives: nothing, a typed character, or the scan code of an extended key.
struct Gives {
    enum Kind : std::uint8_t { nothing, character, scanCode };
    Kind kind = nothing;
    std::uint8_t code = 0;
};

constexpr Gives kNothing{};
constexpr Gives typed(std::uint8_t code) {
    return {Gives::character, code};
}
constexpr Gives scan(std::uint8_t code) {
    return {Gives::scanCode, code};
}

// What a key gives alone and with each single modifier.
struct ByModifier {
    Gives plain;
    Gives shift;
    Gives ctrl;
    Gives alt;
};

constexpr int kShift = TERMKEY_KEYMOD_SHIFT;
constexpr int kCtrl = TERMKEY_KEYMOD_CTRL;
constexpr int kAlt = TERMKEY_KEYMOD_ALT;

// F1 to F12.
constexpr std::array<ByModifier, 12> kFunctionKeys = {{
    {scan(59), scan(84), scan(94), scan(104)},
    {scan(60), scan(85), scan(95), scan(105)},
    {scan(61), scan(86), scan(96), scan(106)},
    {scan(62), scan(87), scan(97), scan(107)},
    {scan(63), scan(88), scan(98), scan(108)},
    {scan(64), scan(89), scan(99), scan(109)},
    {scan(65), scan(90), scan(100), scan(110)},
    {scan(66), scan(91), scan(101), scan(111)},
    {scan(67), scan(92), scan(102), scan(112)},
    {scan(68), scan(93), scan(103), scan(113)},
    {scan(133), scan(135), scan(137), scan(139)},
    {scan(134), scan(136), scan(138), scan(140)},
}};

// The modifiers that terminfo's numbering adds for each group of twelve numbers from F1 on.
constexpr std::array<int, 6> kFunctionKeyGroups = {0,    kShift,       kCtrl, kCtrl | kShift,
                                                   kAlt, kAlt | kShift};

constexpr int kLinuxShiftedFirst = 13;  // Shift-F3
constexpr int kLinuxShiftedLast = 20;   // Shift-F10
constexpr int kLinuxShiftOffset = 10;

constexpr ByModifier navigation(std::uint8_t plain, Gives ctrl = kNothing) {
    return {scan(plain), scan(plain), ctrl, kNothing};
}
constexpr ByModifier keypad(char character) {
    const Gives gives = typed(static_cast<std::uint8_t>(character));
    return {gives, gives, kNothing, kNothing};
}
constexpr ByModifier kBackspace = {typed(8), typed(8), typed(127), kNothing};
constexpr ByModifier kEnter = {typed(13), typed(13), typed(10), kNothing};

struct SymbolKey {
    TermKeySym sym;
    ByModifier gives;
};

// The named keys. Find and Select stand where Home and End are on a VT220's keypad, and terminals
// in that tradition send their codes for Home and End.
constexpr SymbolKey kSymbolKeys[] = {
    {TERMKEY_SYM_BACKSPACE, kBackspace},
    {TERMKEY_SYM_DEL, kBackspace},
    {TERMKEY_SYM_TAB, {typed(9), scan(15), kNothing, kNothing}},
    {TERMKEY_SYM_ENTER, kEnter},
    {TERMKEY_SYM_ESCAPE, {typed(27), typed(27), kNothing, kNothing}},
    {TERMKEY_SYM_SPACE, {typed(32), typed(32), scan(3), kNothing}},
    {TERMKEY_SYM_UP, navigation(72)},
    {TERMKEY_SYM_DOWN, navigation(80)},
    {TERMKEY_SYM_LEFT, navigation(75, scan(115))},
    {TERMKEY_SYM_RIGHT, navigation(77, scan(116))},
    {TERMKEY_SYM_HOME, navigation(71, scan(119))},
    {TERMKEY_SYM_FIND, navigation(71, scan(119))},
    {TERMKEY_SYM_END, navigation(79, scan(117))},
    {TERMKEY_SYM_SELECT, navigation(79, scan(117))},
    {TERMKEY_SYM_PAGEUP, navigation(73, scan(132))},
    {TERMKEY_SYM_PAGEDOWN, navigation(81, scan(118))},
    {TERMKEY_SYM_INSERT, navigation(82)},
    {TERMKEY_SYM_DELETE, navigation(83)},
    {TERMKEY_SYM_PRINT, {kNothing, kNothing, scan(114), kNothing}},
    {TERMKEY_SYM_KP0, keypad('0')},
    {TERMKEY_SYM_KP1, keypad('1')},
    {TERMKEY_SYM_KP2, keypad('2')},
    {TERMKEY_SYM_KP3, keypad('3')},
    {TERMKEY_SYM_KP4, keypad('4')},
    {TERMKEY_SYM_KP5, keypad('5')},
    {TERMKEY_SYM_KP6, keypad('6')},
    {TERMKEY_SYM_KP7, keypad('7')},
    {TERMKEY_SYM_KP8, keypad('8')},
    {TERMKEY_SYM_KP9, keypad('9')},
    {TERMKEY_SYM_KPENTER, kEnter},
    {TERMKEY_SYM_KPPLUS, keypad('+')},
    {TERMKEY_SYM_KPMINUS, keypad('-')},
    {TERMKEY_SYM_KPMULT, keypad('*')},
    {TERMKEY_SYM_KPDIV, keypad('/')},
    {TERMKEY_SYM_KPCOMMA, keypad(',')},
    {TERMKEY_SYM_KPPERIOD, keypad('.')},
    {TERMKEY_SYM_KPEQUALS, keypad('=')},
};

struct ControlKey {
    long character;
    Gives gives;
};

// The characters besides the letters that Ctrl turns into control codes, as terminals send them
// (byte 0 arrives as Ctrl-space, bytes 28 to 31 as Ctrl with \ ] ^ _) and as the PC types them
// (Ctrl-2 gives the NUL key, Ctrl-6 and Ctrl-minus codes 30 and 31).
constexpr ControlKey kControlKeys[] = {
    {' ', scan(3)},   {'@', scan(3)},   {'2', scan(3)},   {'[', typed(27)}, {'\\', typed(28)},
    {']', typed(29)}, {'^', typed(30)}, {'6', typed(30)}, {'_', typed(31)}, {'-', typed(31)},
};

struct AltRow {
    std::string_view keys;
    std::uint8_t firstScanCode;
};

// The keyboard rows whose keys Alt turns into extended keys, with the scan code of each first key.
constexpr AltRow kAltRows[] = {
    {"qwertyuiop", 16},
    {"asdfghjkl", 30},
    {"zxcvbnm", 44},
    {"1234567890-=", 120},
};

std::string textOf(Gives gives) {
    switch (gives.kind) {
        case Gives::character:
            return std::string(1, static_cast<char>(gives.code));
        case Gives::scanCode:
            return std::string{'\0', static_cast<char>(gives.code)};
        case Gives::nothing:
            break;
    }
    return {};
}

Gives forModifiers(const ByModifier& key, int modifiers) {
    switch (modifiers) {
        case 0:
            return key.plain;
        case kShift:
            return key.shift;
        case kCtrl:
            return key.ctrl;
        case kAlt:
            return key.alt;
        default:
            return kNothing;
    }
}

bool isAsciiLetter(long character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

long lowerAscii(long character) {
    return (character >= 'A' && character <= 'Z') ? character - 'A' + 'a' : character;
}

Gives typedCharacter(long character) {
    if (character < 0 || character > 0x10FFFF) {
        return kNothing;
    }
    const auto code = unicodeToCp437(static_cast<char32_t>(character));
    return code ? typed(*code) : kNothing;
}

Gives controlCharacter(long character) {
    if (isAsciiLetter(character)) {
        return typed(static_cast<std::uint8_t>(lowerAscii(character) - 'a' + 1));
    }
    for (const ControlKey& key : kControlKeys) {
        if (key.character == character) {
            return key.gives;
        }
    }
    return kNothing;
}

Gives altCharacter(long character) {
    const long key = lowerAscii(character);
    for (const AltRow& row : kAltRows) {
        for (std::size_t i = 0; i < row.keys.size(); ++i) {
            if (row.keys[i] == key) {
                return scan(static_cast<std::uint8_t>(row.firstScanCode + i));
            }
        }
    }
    return kNothing;
}

Gives forCharacter(long character, int modifiers) {
    switch (modifiers & ~kShift) {
        case 0:
            return typedCharacter(character);
        case kCtrl:
            return controlCharacter(character);
        case kAlt:
            return altCharacter(character);
        default:
            return kNothing;
    }
}

// For a malformed sequence libtermkey can hand over a key type or a symbol outside its own
// enumerations; each is read as the plain number it holds, so that an unknown one matches no key.
template <class Enumeration>
int numberIn(const Enumeration& value) {
    static_assert(sizeof(Enumeration) == sizeof(int));
    int number = 0;
    std::memcpy(&number, &value, sizeof number);
    return number;
}

Gives forSymbol(int sym, int modifiers) {
    for (const SymbolKey& key : kSymbolKeys) {
        if (static_cast<int>(key.sym) == sym) {
            return forModifiers(key.gives, modifiers);
        }
    }
    return kNothing;
}

// A function key as one of F1 to F12 and the modifiers its number stands for.
struct FunctionKey {
    int number;
    int modifiers;
};

std::optional<FunctionKey> numberedByModifier(int number) {
    const int keys = static_cast<int>(kFunctionKeys.size());
    const int group = (number - 1) / keys;
    if (number < 1 || group >= static_cast<int>(kFunctionKeyGroups.size())) {
        return std::nullopt;
    }
    return FunctionKey{(number - 1) % keys + 1, kFunctionKeyGroups[group]};
}

std::optional<FunctionKey> numberedByLinuxConsole(int number) {
    if (number >= kLinuxShiftedFirst && number <= kLinuxShiftedLast) {
        return FunctionKey{number - kLinuxShiftOffset, kShift};
    }
    if (number >= 1 && number <= static_cast<int>(kFunctionKeys.size())) {
        return FunctionKey{number, 0};
    }
    return std::nullopt;
}

Gives forFunctionKey(int number, int modifiers, FunctionKeyNumbering numbering) {
    const auto key = numbering == FunctionKeyNumbering::linuxConsole
                         ? numberedByLinuxConsole(number)
                         : numberedByModifier(number);
    if (!key) {
        return kNothing;
    }
    return forModifiers(kFunctionKeys[key->number - 1], key->modifiers | modifiers);
}

Gives givesFor(const TermKeyKey& key, FunctionKeyNumbering numbering) {
    switch (numberIn(key.type)) {
        case TERMKEY_TYPE_UNICODE:
            return forCharacter(key.code.codepoint, key.modifiers);
        case TERMKEY_TYPE_KEYSYM:
            return forSymbol(numberIn(key.code.sym), key.modifiers);
        case TERMKEY_TYPE_FUNCTION:
            return forFunctionKey(key.code.number, key.modifiers, numbering);
        default:  // mouse reports, terminal replies, sequences nobody knows
            return kNothing;
    }
}

}  // namespace

FunctionKeyNumbering functionKeyNumberingFor(std::string_view terminalType) {
    const bool linuxConsole = terminalType == "linux" || terminalType.starts_with("linux-");
    return linuxConsole ? FunctionKeyNumbering::linuxConsole : FunctionKeyNumbering::byModifier;
}

std::string keyTextFor(const TermKeyKey& key, FunctionKeyNumbering numbering) {
    return textOf(givesFor(key, numbering));
}

}  // namespace zarnobel
