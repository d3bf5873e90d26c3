/*
 * Turns a key press into its text in two stages: the lookup functions pick a Gives value, and
 * textOf turns that into zero, one or two bytes. givesFor sends a press by the kind of key it
 * holds to the character, named-key or function-key lookup, which read constant tables and keep no
 * state. Whatever a table does not list falls through to givesNothing and so to the empty text.
 * Named and function keys share one modifier rule, while characters follow their own, where Shift
 * is masked out first.
 */
#include "console/KeyText.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "console/Cp437.h"

namespace zarnobel {

namespace {

// What a key gives: nothing, a typed character, or the scan code of an extended key.
struct Gives {
    enum Kind : std::uint8_t { nothing, character, scanCode };
    // The default makes an empty Gives{} mean no text; code counts only for the other two kinds,
    // since textOf does not read it for nothing.
    Kind kind = nothing;
    std::uint8_t code = 0;
};

constexpr Gives givesNothing{};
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

constexpr unsigned shiftHeld = KeyPress::shift;
constexpr unsigned ctrlHeld = KeyPress::ctrl;
constexpr unsigned altHeld = KeyPress::alt;

// F1 to F12.
constexpr std::array<ByModifier, 12> functionKeys = {{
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

// Shift repeats the plain scan code and Alt gives nothing. Ctrl gives nothing unless a code is
// passed: Ctrl-Left gives 115, Ctrl-Up the empty text.
constexpr ByModifier navigation(std::uint8_t plain, Gives ctrl = givesNothing) {
    return {scan(plain), scan(plain), ctrl, givesNothing};
}
constexpr ByModifier keypad(char character) {
    const Gives gives = typed(static_cast<std::uint8_t>(character));
    return {gives, gives, givesNothing, givesNothing};
}
// Shared by the main and the keypad Enter, so both give 13, or 10 with Ctrl.
constexpr ByModifier enterKey = {typed(13), typed(13), typed(10), givesNothing};

struct NamedKeyGives {
    NamedKey key;
    ByModifier gives;
};

// The named keys.
constexpr NamedKeyGives namedKeys[] = {
    {NamedKey::backspace, {typed(8), typed(8), typed(127), givesNothing}},
    {NamedKey::tab, {typed(9), scan(15), givesNothing, givesNothing}},
    {NamedKey::enter, enterKey},
    {NamedKey::escape, {typed(27), typed(27), givesNothing, givesNothing}},
    {NamedKey::space, {typed(32), typed(32), scan(3), givesNothing}},
    {NamedKey::up, navigation(72)},
    {NamedKey::down, navigation(80)},
    {NamedKey::left, navigation(75, scan(115))},
    {NamedKey::right, navigation(77, scan(116))},
    {NamedKey::home, navigation(71, scan(119))},
    {NamedKey::end, navigation(79, scan(117))},
    {NamedKey::pageUp, navigation(73, scan(132))},
    {NamedKey::pageDown, navigation(81, scan(118))},
    {NamedKey::insert, navigation(82)},
    {NamedKey::del, navigation(83)},
    {NamedKey::printScreen, {givesNothing, givesNothing, scan(114), givesNothing}},
    {NamedKey::keypad0, keypad('0')},
    {NamedKey::keypad1, keypad('1')},
    {NamedKey::keypad2, keypad('2')},
    {NamedKey::keypad3, keypad('3')},
    {NamedKey::keypad4, keypad('4')},
    {NamedKey::keypad5, keypad('5')},
    {NamedKey::keypad6, keypad('6')},
    {NamedKey::keypad7, keypad('7')},
    {NamedKey::keypad8, keypad('8')},
    {NamedKey::keypad9, keypad('9')},
    {NamedKey::keypadEnter, enterKey},
    {NamedKey::keypadPlus, keypad('+')},
    {NamedKey::keypadMinus, keypad('-')},
    {NamedKey::keypadMultiply, keypad('*')},
    {NamedKey::keypadDivide, keypad('/')},
    {NamedKey::keypadComma, keypad(',')},
    {NamedKey::keypadPeriod, keypad('.')},
    {NamedKey::keypadEquals, keypad('=')},
};

struct ControlKey {
    char32_t character;
    Gives gives;
};

// The characters besides the letters that Ctrl turns into control codes, as terminals send them
// (byte 0 arrives as Ctrl-space, bytes 28 to 31 as Ctrl with \ ] ^ _) and as the PC types them
// (Ctrl-2 gives the NUL key, Ctrl-6 and Ctrl-minus codes 30 and 31).
constexpr ControlKey controlKeys[] = {
    {U' ', scan(3)},   {U'@', scan(3)},   {U'2', scan(3)},   {U'[', typed(27)}, {U'\\', typed(28)},
    {U']', typed(29)}, {U'^', typed(30)}, {U'6', typed(30)}, {U'_', typed(31)}, {U'-', typed(31)},
};

// Scan codes rise by one along a row, so the order of the characters in keys is significant:
// moving or inserting one shifts the code of every key after it.
struct AltRow {
    std::u32string_view keys;
    std::uint8_t firstScanCode;
};

// The keyboard rows whose keys Alt turns into extended keys, with the scan code of each first key.
constexpr AltRow altRows[] = {
    {U"qwertyuiop", 16},
    {U"asdfghjkl", 30},
    {U"zxcvbnm", 44},
    {U"1234567890-=", 120},
};

constexpr char32_t lastCodePoint = 0x10FFFF;

std::string textOf(Gives gives) {
    switch (gives.kind) {
        case Gives::character:
            return std::string(1, static_cast<char>(gives.code));
        case Gives::scanCode:
            // The brace list builds a string of exactly two bytes. A C string would end at the
            // leading 0 and lose the scan code. F1 gives the bytes 0 and 59.
            return std::string{'\0', static_cast<char>(gives.code)};
        case Gives::nothing:
            break;
    }
    return {};
}

// Matches the whole modifier value, so two modifiers held together, such as Shift and Ctrl (1 + 2
// = 3), reach the default and give nothing.
Gives forModifiers(const ByModifier& key, unsigned modifiers) {
    switch (modifiers) {
        case 0:
            return key.plain;
        case shiftHeld:
            return key.shift;
        case ctrlHeld:
            return key.ctrl;
        case altHeld:
            return key.alt;
        default:
            return givesNothing;
    }
}

bool isAsciiLetter(char32_t character) {
    return (character >= U'a' && character <= U'z') || (character >= U'A' && character <= U'Z');
}

// Changes A to Z only; digits, punctuation and letters beyond ASCII come back as they are.
char32_t lowerAscii(char32_t character) {
    return (character >= U'A' && character <= U'Z') ? character - U'A' + U'a' : character;
}

Gives typedCharacter(char32_t character) {
    // Values beyond the Unicode range are turned away before the code page lookup. Shift needs no
    // handling here, as the character already carries it: A and a arrive as different characters.
    if (character > lastCodePoint) {
        return givesNothing;
    }
    const auto code = unicodeToCp437(character);
    return code ? typed(*code) : givesNothing;
}

Gives controlCharacter(char32_t character) {
    if (isAsciiLetter(character)) {
        // Either case gives the letter's place in the alphabet: A gives 1 and Z gives 26. Some
        // therefore equal the text of a named key, such as Ctrl-H and Backspace (8) or Ctrl-M and
        // Enter (13).
        return typed(static_cast<std::uint8_t>(lowerAscii(character) - U'a' + 1));
    }
    for (const ControlKey& key : controlKeys) {
        if (key.character == character) {
            return key.gives;
        }
    }
    return givesNothing;
}

// The first scan code of the row plus the column gives the result: Alt-E is column 2 of the first
// row, so 16 + 2 = 18, and Alt-= is column 11 of the last, so 120 + 11 = 131.
Gives altCharacter(char32_t character) {
    const char32_t key = lowerAscii(character);
    for (const AltRow& row : altRows) {
        const std::size_t column = row.keys.find(key);
        if (column != std::u32string_view::npos) {
            return scan(static_cast<std::uint8_t>(row.firstScanCode + column));
        }
    }
    return givesNothing;
}

Gives forCharacter(char32_t character, unsigned modifiers) {
    // Dropping the Shift bit lets Ctrl-Shift-6, which may arrive as ^, reach the control table.
    // Ctrl with Alt leaves 6, which matches no case and gives nothing.
    switch (modifiers & ~shiftHeld) {
        case 0:
            return typedCharacter(character);
        case ctrlHeld:
            return controlCharacter(character);
        case altHeld:
            return altCharacter(character);
        default:
            return givesNothing;
    }
}

Gives forNamedKey(NamedKey named, unsigned modifiers) {
    // Searched by key, so the table's order need not follow the enum; a named key without an entry
    // gives nothing.
    for (const NamedKeyGives& key : namedKeys) {
        if (key.key == named) {
            return forModifiers(key.gives, modifiers);
        }
    }
    return givesNothing;
}

Gives forFunctionKey(FunctionKey key, unsigned modifiers) {
    // Must come before the indexing below: a default FunctionKey has number 0, which would wrap to
    // a huge index. F1 uses index 0 and F12 index 11.
    if (key.number < 1 || key.number > static_cast<int>(functionKeys.size())) {
        return givesNothing;
    }
    return forModifiers(functionKeys[static_cast<std::size_t>(key.number - 1)], modifiers);
}

Gives givesFor(const KeyPress& press) {
    if (const auto* character = std::get_if<char32_t>(&press.key)) {
        return forCharacter(*character, press.modifiers);
    }
    if (const auto* named = std::get_if<NamedKey>(&press.key)) {
        return forNamedKey(*named, press.modifiers);
    }
    return forFunctionKey(std::get<FunctionKey>(press.key), press.modifiers);
}

}  // namespace

std::string keyTextFor(const KeyPress& press) {
    return textOf(givesFor(press));
}

std::string keyTextOf(const ReportedKey& key) {
    if (const auto* press = std::get_if<KeyPress>(&key)) {
        return keyTextFor(*press);
    }
    // A decoder's own text passes through unchanged, with no table lookup.
    return std::get<std::string>(key);
}

}  // namespace zarnobel
