// A browser's keydown events give the key texts of the console's keyboard: the extended key
// table, typed characters after the layout, the keypad with and without Num Lock, and nothing for
// what the PC has no key for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "console/KeyText.h"
#include "web/BrowserKeyTranslator.h"

namespace zarnobel {
namespace {

// One key event and the key text it must give. The name becomes the test's name through caseName,
// so it has to be unique within its own suite instantiation; "Enter" may stand in both the typed
// characters and the keypad because those are two instantiations.
struct BrowserKeyCase {
    std::string name;
    BrowserKey key;
    std::string expected;  // the key text; empty for none

    // gtest finds this by argument-dependent lookup and prints the case's name in a failure, where
    // it would otherwise dump the bytes of the struct.
    friend void PrintTo(const BrowserKeyCase& testCase, std::ostream* out) {
        *out << testCase.name;
    }
};

// An extended key's text is two characters, a zero and then the code. The braces build the string
// from a list of characters, so the leading zero is kept, where a string made from a plain C
// literal would end at it. scan(59) is a zero followed by ';'. Codes above 127, such as 140, still
// give the right byte where char is signed.
std::string scan(int code) {
    return std::string{'\0', static_cast<char>(code)};
}

// Sets only the two names; the modifier flags, the lock-dependent ones included, keep the defaults
// of BrowserKey. The three helpers below raise one flag each, and a case with more than one
// modifier is written out in full.
BrowserKey plain(std::string_view code, std::string_view key) {
    return {.code = code, .key = key};
}
BrowserKey withShift(std::string_view code, std::string_view key) {
    return {.code = code, .key = key, .shift = true};
}
BrowserKey withCtrl(std::string_view code, std::string_view key) {
    return {.code = code, .key = key, .ctrl = true};
}
BrowserKey withAlt(std::string_view code, std::string_view key) {
    return {.code = code, .key = key, .alt = true};
}

class BrowserKeys : public testing::TestWithParam<BrowserKeyCase> {};

TEST_P(BrowserKeys, GiveTheirKeyText) {
    const auto press = browserKeyPress(GetParam().key);
    // A key that gives no press and a press that has no text both end as an empty string, so an
    // expected "" does not say at which of the two steps the key was dropped.
    EXPECT_EQ(press ? keyTextFor(*press) : std::string(), GetParam().expected);
}

// The modifier chooses the code: F1 is 59 alone and 84 with Shift. Alt with a letter goes by the
// key and not by its case, so Alt+Q and Alt+Shift+Q both give 16. Ctrl+2 and Ctrl+Space share code
// 3.
INSTANTIATE_TEST_SUITE_P(
    ExtendedKeys, BrowserKeys,
    testing::Values(BrowserKeyCase{"F1", plain("F1", "F1"), scan(59)},
                    BrowserKeyCase{"ShiftF1", withShift("F1", "F1"), scan(84)},
                    BrowserKeyCase{"CtrlF10", withCtrl("F10", "F10"), scan(103)},
                    BrowserKeyCase{"AltF12", withAlt("F12", "F12"), scan(140)},
                    BrowserKeyCase{"Up", plain("ArrowUp", "ArrowUp"), scan(72)},
                    BrowserKeyCase{"CtrlLeft", withCtrl("ArrowLeft", "ArrowLeft"), scan(115)},
                    BrowserKeyCase{"Home", plain("Home", "Home"), scan(71)},
                    BrowserKeyCase{"PgDn", plain("PageDown", "PageDown"), scan(81)},
                    BrowserKeyCase{"Del", plain("Delete", "Delete"), scan(83)},
                    BrowserKeyCase{"ShiftTab", withShift("Tab", "Tab"), scan(15)},
                    BrowserKeyCase{"Ctrl2", withCtrl("Digit2", "2"), scan(3)},
                    BrowserKeyCase{"CtrlSpace", withCtrl("Space", " "), scan(3)},
                    BrowserKeyCase{"AltQ", withAlt("KeyQ", "q"), scan(16)},
                    BrowserKeyCase{"AltShiftQ",
                                   {.code = "KeyQ", .key = "Q", .shift = true, .alt = true},
                                   scan(16)},
                    BrowserKeyCase{"AltMinus", withAlt("Minus", "-"), scan(130)},
                    BrowserKeyCase{"CtrlPrtSc", withCtrl("PrintScreen", "PrintScreen"), scan(114)}),
    caseName<BrowserKeyCase>);

// The text follows the character the browser reports, not the place of the key: KeyQ reporting "a"
// types an a. The umlaut arrives as two UTF-8 bytes and leaves as the single code page byte 0x94.
// Ctrl+A is 1 with or without Shift. AltGr arrives with Ctrl and Alt set as well, and must still
// type its character instead of counting as an Alt combination.
INSTANTIATE_TEST_SUITE_P(
    TypedCharacters, BrowserKeys,
    testing::Values(
        BrowserKeyCase{"Letter", plain("KeyA", "a"), "a"},
        BrowserKeyCase{"ShiftedLetter", withShift("KeyA", "A"), "A"},
        BrowserKeyCase{"ShiftedDigit", withShift("Digit1", "!"), "!"},
        BrowserKeyCase{"Space", plain("Space", " "), " "},
        BrowserKeyCase{"Enter", plain("Enter", "Enter"), "\r"},
        BrowserKeyCase{"Escape", plain("Escape", "Escape"), "\x1b"},
        BrowserKeyCase{"Backspace", plain("Backspace", "Backspace"), "\b"},
        BrowserKeyCase{"CtrlA", withCtrl("KeyA", "a"), "\x01"},
        BrowserKeyCase{
            "CtrlShiftA", {.code = "KeyA", .key = "A", .shift = true, .ctrl = true}, "\x01"},
        BrowserKeyCase{"LayoutLetter", plain("KeyQ", "a"), "a"},
        BrowserKeyCase{"Umlaut", plain("Semicolon", "\xc3\xb6"), "\x94"},
        BrowserKeyCase{"AltGrCharacter",
                       {.code = "KeyQ", .key = "@", .ctrl = true, .alt = true, .altGraph = true},
                       "@"}),
    caseName<BrowserKeyCase>);

// Both states of Num Lock send the same code, Numpad7, and only the reported key tells "7" from
// "Home". The middle key without Num Lock reports "Clear" and gives no text. Enter on the keypad
// gives a carriage return, and with Ctrl a line feed.
INSTANTIATE_TEST_SUITE_P(
    Keypad, BrowserKeys,
    testing::Values(BrowserKeyCase{"DigitWithNumLock", plain("Numpad7", "7"), "7"},
                    BrowserKeyCase{"HomeWithoutNumLock", plain("Numpad7", "Home"), scan(71)},
                    BrowserKeyCase{"FiveWithoutNumLock", plain("Numpad5", "Clear"), ""},
                    BrowserKeyCase{"PeriodWithoutNumLock", plain("NumpadDecimal", "Delete"),
                                   scan(83)},
                    BrowserKeyCase{"Plus", plain("NumpadAdd", "+"), "+"},
                    BrowserKeyCase{"Enter", plain("NumpadEnter", "Enter"), "\r"},
                    BrowserKeyCase{"CtrlEnter", withCtrl("NumpadEnter", "Enter"), "\n"}),
    caseName<BrowserKeyCase>);

// Each case is dropped for its own reason, among them a dead key that has no character yet, a
// letter held with Meta, which must not type its w, and the euro sign, three bytes of UTF-8 for a
// character that code page 437 lacks.
INSTANTIATE_TEST_SUITE_P(
    KeysThatGiveNothing, BrowserKeys,
    testing::Values(BrowserKeyCase{"ShiftAlone", withShift("ShiftLeft", "Shift"), ""},
                    BrowserKeyCase{"DeadKey", plain("Quote", "Dead"), ""},
                    BrowserKeyCase{"MetaLetter", {.code = "KeyW", .key = "w", .meta = true}, ""},
                    BrowserKeyCase{"F13", plain("F13", "F13"), ""},
                    BrowserKeyCase{"Unidentified", plain("", "Unidentified"), ""},
                    BrowserKeyCase{"CtrlAltDel",
                                   {.code = "Delete", .key = "Delete", .ctrl = true, .alt = true},
                                   ""},
                    BrowserKeyCase{"CharacterOutsideCodePage", plain("KeyA", "\xe2\x82\xac"), ""}),
    caseName<BrowserKeyCase>);

// Whether an event counts as a press is a separate question from whether it has a text: F13 counts
// here, yet gives an empty text in the cases above.
TEST(BrowserKeyPresses, ModifiersLocksAndRepeatsAreNoPressOfTheirOwn) {
    EXPECT_TRUE(isBrowserKeyPress(plain("KeyA", "a")));
    EXPECT_TRUE(isBrowserKeyPress(plain("F13", "F13"))) << "a key without a text still goes down";
    for (const char* code :
         {"ShiftLeft", "ControlRight", "AltLeft", "MetaLeft", "CapsLock", "NumLock"}) {
        EXPECT_FALSE(isBrowserKeyPress(plain(code, code))) << code;
    }
    // The same key as in the first expectation with one flag changed, so a failure here can only
    // come from the repeat flag.
    BrowserKey repeated = plain("KeyA", "a");
    repeated.repeat = true;
    EXPECT_FALSE(isBrowserKeyPress(repeated));
}

}  // namespace
}  // namespace zarnobel
