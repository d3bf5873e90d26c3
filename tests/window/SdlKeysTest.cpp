// SDL's key events, as the window receives them, give the key texts of the console's keyboard:
// every key of the extended key table, typed characters through text input, and nothing for
// the keys the table leaves out.
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "console/KeyText.h"
#include "window/SdlKeyTranslator.h"

namespace zarnobel {
namespace {

// One key as SDL reports it: the key-down event, and the text input that follows it, if any.
struct SdlKeyCase {
    // Printed by PrintTo below, so it is what identifies a failing case in the test output.
    std::string name;
    SDL_Scancode scancode;
    // SDL's keycode for a printable key is the key's character code, which is why the generated
    // Alt cases can pass a plain char such as 'q' here.
    SDL_Keycode keycode;
    std::uint16_t mod;
    std::string text;      // the text input event after the key-down; none where empty
    std::string expected;  // the key text

    // GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
    // failure would show the struct as a dump of its bytes.
    friend void PrintTo(const SdlKeyCase& testCase, std::ostream* out) { *out << testCase.name; }
};

// Feeds one key in SDL's order, the key-down first and then its text, and joins what both give. A
// key reported by both events would therefore come out twice and fail the comparison. The
// translator belongs to the caller, so whatever it remembers carries over from one key to the
// next.
std::string translate(SdlKeyTranslator& translator, const SdlKeyCase& key) {
    std::string text;
    // The result is empty when the key-down alone gives no key, as for a plain letter, whose
    // character comes only with the text input.
    if (const auto press = translator.keyDown(SDL_Keysym{key.scancode, key.keycode, key.mod, 0})) {
        text += keyTextFor(*press);
    }
    // An empty text stands for no event at all; the translator is not called with an empty string.
    if (!key.text.empty()) {
        // One text event can hold several characters: "\xC3\xBC!" is three bytes of UTF-8 but two
        // key presses.
        for (const KeyPress& press : translator.textInput(key.text)) {
            text += keyTextFor(press);
        }
    }
    return text;
}

// The key text of an extended key: a zero byte, then the scan code. The initializer list keeps the
// leading zero, at which a string built from a C literal would end. Codes above 127, such as 132,
// may turn negative as a char, but the byte stays the same and so does the comparison.
std::string scan(int code) {
    return std::string{'\0', static_cast<char>(code)};
}

class SdlKeys : public testing::TestWithParam<SdlKeyCase> {};

// Each case gets a fresh translator, so no case depends on the keys of another.
TEST_P(SdlKeys, GiveTheirKeyText) {
    SdlKeyTranslator translator;
    EXPECT_EQ(translate(translator, GetParam()), GetParam().expected);
}

// These are the left-hand modifiers. The right Alt key has a bit of its own, KMOD_RALT, which the
// AltGr case below uses because that key types characters instead of giving Alt codes.
constexpr std::uint16_t none = KMOD_NONE;
constexpr std::uint16_t shift = KMOD_LSHIFT;
constexpr std::uint16_t ctrl = KMOD_LCTRL;
constexpr std::uint16_t alt = KMOD_LALT;
constexpr std::uint16_t num = KMOD_NUM;

// Takes a lower-case letter only. SDL numbers the letter scancodes in alphabetical order, so 'q'
// is SDL_SCANCODE_A + 16, wherever the key sits on the keyboard.
SDL_Scancode letterScancode(char letter) {
    return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (letter - 'a'));
}

// SDL numbers the digit scancodes 1 to 9 and then 0, as on the keyboard. Without the special case
// '0' would give SDL_SCANCODE_1 - 1, which is the scancode of Z.
SDL_Scancode digitScancode(char digit) {
    return digit == '0' ? SDL_SCANCODE_0
                        : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (digit - '1'));
}

// The extended key table, key by key.
std::vector<SdlKeyCase> extendedKeys() {
    // The entries that follow no simple rule are written out; the letters, digits and function
    // keys, whose codes run in sequence, are appended by the loops below.
    std::vector<SdlKeyCase> cases = {
        {"Ctrl2", SDL_SCANCODE_2, SDLK_2, ctrl, "", scan(3)},
        {"ShiftTab", SDL_SCANCODE_TAB, SDLK_TAB, shift, "", scan(15)},
        {"Home", SDL_SCANCODE_HOME, SDLK_HOME, none, "", scan(71)},
        {"Up", SDL_SCANCODE_UP, SDLK_UP, none, "", scan(72)},
        {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, none, "", scan(73)},
        {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, none, "", scan(75)},
        {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, none, "", scan(77)},
        {"End", SDL_SCANCODE_END, SDLK_END, none, "", scan(79)},
        {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, none, "", scan(80)},
        {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, none, "", scan(81)},
        {"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, none, "", scan(82)},
        {"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, none, "", scan(83)},
        {"CtrlPrtSc", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, ctrl, "", scan(114)},
        {"CtrlLeft", SDL_SCANCODE_LEFT, SDLK_LEFT, ctrl, "", scan(115)},
        {"CtrlRight", SDL_SCANCODE_RIGHT, SDLK_RIGHT, ctrl, "", scan(116)},
        {"CtrlEnd", SDL_SCANCODE_END, SDLK_END, ctrl, "", scan(117)},
        {"CtrlPgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, ctrl, "", scan(118)},
        {"CtrlHome", SDL_SCANCODE_HOME, SDLK_HOME, ctrl, "", scan(119)},
        {"AltMinus", SDL_SCANCODE_MINUS, SDLK_MINUS, alt, "", scan(130)},
        {"AltEquals", SDL_SCANCODE_EQUALS, SDLK_EQUALS, alt, "", scan(131)},
        {"CtrlPgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, ctrl, "", scan(132)},
        // Without Num Lock the keypad's digits are the cursor keys, Ctrl included.
        {"KeypadHome", SDL_SCANCODE_KP_7, SDLK_KP_7, none, "", scan(71)},
        {"KeypadCtrlPgUp", SDL_SCANCODE_KP_9, SDLK_KP_9, ctrl, "", scan(132)},
        {"KeypadDel", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, none, "", scan(83)},
        {"KeypadIns", SDL_SCANCODE_KP_0, SDLK_KP_0, none, "", scan(82)},
    };
    // Alt codes follow the key's place in its keyboard row, not the alphabet. Each row counts up
    // from its own first code, with gaps between rows: Q to P are 16 to 25, A to L 30 to 38, Z to
    // M 44 to 50.
    const std::pair<std::string_view, int> altRows[] = {
        {"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};
    for (const auto& [letters, first] : altRows) {
        for (std::size_t i = 0; i < letters.size(); ++i) {
            // For example, 'd' is at index 2 of the second row, so Alt-D is 30 + 2 = 32.
            const char letter = letters[i];
            // Some layouts type the letter as text with Alt too; it is not typed twice.
            cases.push_back({std::string("Alt") + letter, letterScancode(letter), letter, alt,
                             std::string(1, letter), scan(first + static_cast<int>(i))});
        }
    }
    // Zero stands last, as on the keyboard: Alt-1 is 120 and Alt-0 is 129, directly before the 130
    // and 131 of Alt-minus and Alt-equals above.
    const std::string_view digits = "1234567890";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        cases.push_back({std::string("Alt") + digits[i], digitScancode(digits[i]), digits[i], alt,
                         "", scan(120 + static_cast<int>(i))});
    }
    // The order must match the rows of firstOfGroup, since one index reads both. The first part is
    // the prefix of the case's name, empty for the plain keys.
    const std::pair<std::string, std::uint16_t> groups[] = {
        {"", none}, {"Shift", shift}, {"Ctrl", ctrl}, {"Alt", alt}};
    // The scan codes of F1 and of F11 in each group.
    const int firstOfGroup[][2] = {{59, 133}, {84, 135}, {94, 137}, {104, 139}};
    for (std::size_t group = 0; group < 4; ++group) {
        for (int number = 1; number <= 12; ++number) {
            // F11 and F12 do not continue the run of F1 to F10, so they count from the second
            // column. Shift-F3 is 84 + 3 - 1 = 86, and Ctrl-F12 is 137 + 12 - 11 = 138.
            const int code = number <= 10 ? firstOfGroup[group][0] + number - 1
                                          : firstOfGroup[group][1] + number - 11;
            // Both the scancodes and the keycodes of F1 to F12 are consecutive in SDL, so one
            // offset serves for both.
            cases.push_back({groups[group].first + "F" + std::to_string(number),
                             static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + number - 1),
                             SDLK_F1 + number - 1, groups[group].second, "", scan(code)});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ExtendedTable, SdlKeys, testing::ValuesIn(extendedKeys()),
                         caseName<SdlKeyCase>);

// Where a case has text, the character must come from the text alone; where it has none, from the
// key-down alone. Ctrl with a letter gives the letter's place in the alphabet, so Ctrl-Z is 26, or
// \x1a, with or without Shift.
INSTANTIATE_TEST_SUITE_P(
    TypedKeys, SdlKeys,
    testing::Values(
        SdlKeyCase{"Letter", SDL_SCANCODE_Q, SDLK_q, none, "q", "q"},
        SdlKeyCase{"ShiftedLetter", SDL_SCANCODE_Q, SDLK_q, shift, "Q", "Q"},
        SdlKeyCase{"Digit", SDL_SCANCODE_3, SDLK_3, none, "3", "3"},
        SdlKeyCase{"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, none, " ", " "},
        SdlKeyCase{"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, none, "", "\r"},
        SdlKeyCase{"KeypadEnter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, num, "", "\r"},
        SdlKeyCase{"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, none, "", "\x1b"},
        SdlKeyCase{"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, none, "", "\b"},
        SdlKeyCase{"Tab", SDL_SCANCODE_TAB, SDLK_TAB, none, "", "\t"},
        SdlKeyCase{"CtrlA", SDL_SCANCODE_A, SDLK_a, ctrl, "", "\x01"},
        SdlKeyCase{"CtrlC", SDL_SCANCODE_C, SDLK_c, ctrl, "", "\x03"},
        SdlKeyCase{"CtrlShiftZ", SDL_SCANCODE_Z, SDLK_z, ctrl | shift, "", "\x1a"},
        SdlKeyCase{"CtrlEnter", SDL_SCANCODE_RETURN, SDLK_RETURN, ctrl, "", "\n"},
        SdlKeyCase{"CtrlSpaceIsCodeZero", SDL_SCANCODE_SPACE, SDLK_SPACE, ctrl, "", scan(3)},
        // After the layout and dead keys: the character typed, in code page 437.
        SdlKeyCase{"AccentedLetter", SDL_SCANCODE_E, SDLK_e, none, "\xC3\xA9", "\x82"},
        SdlKeyCase{"PoundSign", SDL_SCANCODE_3, SDLK_3, shift, "\xC2\xA3", "\x9C"},
        SdlKeyCase{"TwoCharactersOfOneText", SDL_SCANCODE_U, SDLK_u, none, "\xC3\xBC!", "\x81!"},
        SdlKeyCase{"AltGrTypesItsCharacter", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, "@", "@"},
        SdlKeyCase{"KeypadDigitWithNumLock", SDL_SCANCODE_KP_1, SDLK_KP_1, num, "1", "1"},
        SdlKeyCase{"KeypadPeriodWithNumLock", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, num, ".",
                   "."},
        SdlKeyCase{"KeypadPlus", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, none, "+", "+"}),
    caseName<SdlKeyCase>);

// Most of these send only a key-down. The last three also send text that must be dropped: a letter
// typed with the Super key held, a character code page 437 lacks, and a lone lead byte that is not
// complete UTF-8.
INSTANTIATE_TEST_SUITE_P(
    KeysThatGiveNothing, SdlKeys,
    testing::Values(
        SdlKeyCase{"CtrlBreak", SDL_SCANCODE_PAUSE, SDLK_PAUSE, ctrl, "", ""},
        SdlKeyCase{"Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, none, "", ""},
        SdlKeyCase{"CtrlUp", SDL_SCANCODE_UP, SDLK_UP, ctrl, "", ""},
        SdlKeyCase{"CtrlDown", SDL_SCANCODE_DOWN, SDLK_DOWN, ctrl, "", ""},
        SdlKeyCase{"AltEnter", SDL_SCANCODE_RETURN, SDLK_RETURN, alt, "", ""},
        SdlKeyCase{"AltBackspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, alt, "", ""},
        SdlKeyCase{"PrtScAlone", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, none, "", ""},
        SdlKeyCase{"ShiftCtrlF1", SDL_SCANCODE_F1, SDLK_F1, shift | ctrl, "", ""},
        SdlKeyCase{"CtrlAltDel", SDL_SCANCODE_DELETE, SDLK_DELETE, ctrl | alt, "", ""},
        SdlKeyCase{"F13", SDL_SCANCODE_F13, SDLK_F13, none, "", ""},
        SdlKeyCase{"ShiftAlone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, shift, "", ""},
        SdlKeyCase{"CapsLock", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, none, "", ""},
        SdlKeyCase{"KeypadCentreWithoutNumLock", SDL_SCANCODE_KP_5, SDLK_KP_5, none, "", ""},
        SdlKeyCase{"AltKeypadDigit", SDL_SCANCODE_KP_1, SDLK_KP_1, alt | num, "", ""},
        SdlKeyCase{"SuperLetter", SDL_SCANCODE_L, SDLK_l, KMOD_LGUI, "l", ""},
        SdlKeyCase{"CharacterOutsideCodePage", SDL_SCANCODE_E, SDLK_e, none, "\xE2\x82\xAC", ""},
        SdlKeyCase{"MalformedText", SDL_SCANCODE_E, SDLK_e, none, "\xC3", ""}),
    caseName<SdlKeyCase>);

// A held key arrives as further key-downs with no key-up between them. One translator takes all
// six, so a key dropped as already seen would shorten the result.
TEST(SdlKeyRepeat, RepeatedKeyDownsGiveRepeatedKeys) {
    SdlKeyTranslator translator;
    const SdlKeyCase down{"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, none, "", scan(80)};
    const SdlKeyCase letter{"Letter", SDL_SCANCODE_J, SDLK_j, none, "j", "j"};
    std::string text;
    for (int i = 0; i < 3; ++i) {
        text += translate(translator, down);
    }
    for (int i = 0; i < 3; ++i) {
        text += translate(translator, letter);
    }
    EXPECT_EQ(text, scan(80) + scan(80) + scan(80) + "jjj");
}

// The text that follows an Alt letter's key-down is dropped, so the translator must carry
// something from a key-down to the text after it. Here that text never comes, and what was carried
// must not swallow the text of the next key.
TEST(SdlKeyRepeat, TextAfterACtrlKeyStillTypesAfterTheNextKeyDown) {
    SdlKeyTranslator translator;
    EXPECT_EQ(translate(translator, {"CtrlA", SDL_SCANCODE_A, SDLK_a, ctrl, "", "\x01"}), "\x01");
    // No text came with Ctrl-A; the next key's text is typed.
    EXPECT_EQ(translate(translator, {"Letter", SDL_SCANCODE_B, SDLK_b, none, "b", "b"}), "b");
}

}  // namespace
}  // namespace zarnobel
