// The key text tables over key presses, as any keyboard reports them: every row of the extended
// key table, the typed characters, and the keys that give no text.
#include "console/KeyText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace zarnobel {
namespace {

// Checks keyTextFor in two ways. The first test walks extendedTable, where a row stores only its
// first scan code and the test counts up from there, while a set shared by the rows catches a code
// that is listed twice. The parameterized test takes the entries of keyTextCases one at a time,
// each a press with its whole expected text, among them control characters and keys without a
// text. Both build their presses with the same small helpers and write a scan code answer through
// extended, as a zero byte followed by the code.
constexpr unsigned shiftHeld = KeyPress::shift;
constexpr unsigned ctrlHeld = KeyPress::ctrl;
constexpr unsigned altHeld = KeyPress::alt;

KeyPress character(char32_t typed, unsigned modifiers = 0) {
    return {typed, modifiers};
}
KeyPress named(NamedKey key, unsigned modifiers = 0) {
    return {key, modifiers};
}
// The number is wrapped in a FunctionKey, so that 1 means F1 and not the character with code 1. No
// range is checked here, which lets the cases below ask for F0 and F13.
KeyPress function(int number, unsigned modifiers = 0) {
    return {FunctionKey{number}, modifiers};
}

// Keeps the order of the string, because in the extended table a key's position sets its scan
// code: with "qwertyuiop" starting at 16, q is 16 and p is 25.
std::vector<KeyPress> characters(std::u32string_view typed, unsigned modifiers) {
    std::vector<KeyPress> presses;
    for (const char32_t key : typed) {
        presses.push_back(character(key, modifiers));
    }
    return presses;
}
// Both ends are included: first 11 and last 12 give F11 and F12.
std::vector<KeyPress> functions(int first, int last, unsigned modifiers) {
    std::vector<KeyPress> presses;
    for (int number = first; number <= last; ++number) {
        presses.push_back(function(number, modifiers));
    }
    return presses;
}

// The braces make a string of exactly two characters, so the zero byte counts as part of it; a
// string made from a plain literal would end before that byte. Code 16 gives the bytes 0x00 0x10,
// and 132, beyond the range of a signed char, gives 0x00 0x84.
std::string extended(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}

// One row of the extended key table: its keys in order, with consecutive scan codes from the
// first one on.
struct ExtendedRow {
    const char* name;
    std::vector<KeyPress> keys;
    // The key at index i must give firstScanCode + i, so a gap in the codes needs a new row: Alt-P
    // ends one row at 25 and Alt-A starts the next at 30.
    int firstScanCode;
};

const std::vector<ExtendedRow>& extendedTable() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<ExtendedRow> rows = {
        {"Ctrl-2", {character(U'2', ctrlHeld)}, 3},
        {"Shift-Tab", {named(NamedKey::tab, shiftHeld)}, 15},
        {"Alt-Q to Alt-P", characters(U"qwertyuiop", altHeld), 16},
        {"Alt-A to Alt-L", characters(U"asdfghjkl", altHeld), 30},
        {"Alt-Z to Alt-M", characters(U"zxcvbnm", altHeld), 44},
        {"F1 to F10", functions(1, 10, 0), 59},
        {"Home", {named(NamedKey::home)}, 71},
        {"Up", {named(NamedKey::up)}, 72},
        {"PgUp", {named(NamedKey::pageUp)}, 73},
        {"Left", {named(NamedKey::left)}, 75},
        {"Right", {named(NamedKey::right)}, 77},
        {"End", {named(NamedKey::end)}, 79},
        {"Down", {named(NamedKey::down)}, 80},
        {"PgDn", {named(NamedKey::pageDown)}, 81},
        {"Ins", {named(NamedKey::insert)}, 82},
        {"Del", {named(NamedKey::del)}, 83},
        {"Shift-F1 to Shift-F10", functions(1, 10, shiftHeld), 84},
        {"Ctrl-F1 to Ctrl-F10", functions(1, 10, ctrlHeld), 94},
        {"Alt-F1 to Alt-F10", functions(1, 10, altHeld), 104},
        {"Ctrl-PrtSc", {named(NamedKey::printScreen, ctrlHeld)}, 114},
        {"Ctrl-Left", {named(NamedKey::left, ctrlHeld)}, 115},
        {"Ctrl-Right", {named(NamedKey::right, ctrlHeld)}, 116},
        {"Ctrl-End", {named(NamedKey::end, ctrlHeld)}, 117},
        {"Ctrl-PgDn", {named(NamedKey::pageDown, ctrlHeld)}, 118},
        {"Ctrl-Home", {named(NamedKey::home, ctrlHeld)}, 119},
        {"Alt-1 to Alt-0, Alt-minus, Alt-equals", characters(U"1234567890-=", altHeld), 120},
        {"Ctrl-PgUp", {named(NamedKey::pageUp, ctrlHeld)}, 132},
        {"F11, F12", functions(11, 12, 0), 133},
        {"Shift-F11, Shift-F12", functions(11, 12, shiftHeld), 135},
        {"Ctrl-F11, Ctrl-F12", functions(11, 12, ctrlHeld), 137},
        {"Alt-F11, Alt-F12", functions(11, 12, altHeld), 139},
    };
    return rows;
}

TEST(KeyText, GivesEveryKeyOfTheExtendedTableItsScanCode) {
    std::set<int> scanCodes;
    for (const ExtendedRow& row : extendedTable()) {
        // Adds the row's name to any failure inside this pass of the loop, since the checks
        // themselves show only texts and codes.
        SCOPED_TRACE(row.name);
        int scanCode = row.firstScanCode;
        for (const KeyPress& press : row.keys) {
            EXPECT_EQ(keyTextFor(press), extended(scanCode));
            // The second member is false when the code is already in the set. Two overlapping rows
            // would otherwise pass, as long as their keys really gave the same text.
            EXPECT_TRUE(scanCodes.insert(scanCode).second) << "scan code " << scanCode;
            ++scanCode;
        }
    }
    // The terms are the runs of consecutive codes: 3, 15, 16 to 25, 30 to 38, 44 to 50, 59 to 68,
    // 71 to 73, 75, 77 and 79 to 140, together 105. A key added to the table or taken from it
    // changes this sum.
    EXPECT_EQ(scanCodes.size(), 1u + 1 + 10 + 9 + 7 + 10 + 3 + 1 + 1 + 62);
}

struct KeyTextCase {
    // Ends up in the name of the generated test, so it must be unique and made of letters and
    // digits; GoogleTest rejects a name such as the "Ctrl-2" of the extended table.
    const char* name;
    KeyPress press;
    std::string text;
};

// Different presses may share a text here, so nothing checks for duplicates: Ctrl-6 and Ctrl-^
// both give 0x1e. Ctrl with a letter gives the letter's place in the alphabet, with or without
// Shift: a is 1 and z is 26, which is 0x1a.
const KeyTextCase keyTextCases[] = {
    // Keys that type a character, Shift part of it.
    {"Letter", character(U'q'), "q"},
    {"ShiftedLetter", character(U'Q', shiftHeld), "Q"},
    {"Digit", character(U'7'), "7"},
    {"EAcute", character(U'\u00e9'), "\x82"},
    {"OneHalf", character(U'\u00bd'), "\xab"},
    {"CtrlA", character(U'a', ctrlHeld), "\x01"},
    {"CtrlShiftA", character(U'A', ctrlHeld | shiftHeld), "\x01"},
    {"CtrlZ", character(U'z', ctrlHeld), "\x1a"},
    {"CtrlOpenBracket", character(U'[', ctrlHeld), "\x1b"},
    {"CtrlBackslash", character(U'\\', ctrlHeld), "\x1c"},
    {"CtrlCloseBracket", character(U']', ctrlHeld), "\x1d"},
    {"CtrlCaret", character(U'^', ctrlHeld), "\x1e"},
    {"Ctrl6", character(U'6', ctrlHeld), "\x1e"},
    {"CtrlUnderscore", character(U'_', ctrlHeld), "\x1f"},
    {"CtrlMinus", character(U'-', ctrlHeld), "\x1f"},
    {"AltShiftQ", character(U'Q', altHeld | shiftHeld), extended(16)},
    {"CtrlSpaceCharacter", character(U' ', ctrlHeld), extended(3)},
    {"CtrlAt", character(U'@', ctrlHeld), extended(3)},
    {"Backspace", named(NamedKey::backspace), "\x08"},
    {"CtrlBackspace", named(NamedKey::backspace, ctrlHeld), "\x7f"},
    {"Tab", named(NamedKey::tab), "\t"},
    {"Enter", named(NamedKey::enter), "\r"},
    {"CtrlEnter", named(NamedKey::enter, ctrlHeld), "\n"},
    {"Escape", named(NamedKey::escape), "\x1b"},
    {"Space", named(NamedKey::space), " "},
    {"CtrlSpace", named(NamedKey::space, ctrlHeld), extended(3)},
    {"KeypadSeven", named(NamedKey::keypad7), "7"},
    {"ShiftKeypadPlus", named(NamedKey::keypadPlus, shiftHeld), "+"},
    {"KeypadEnter", named(NamedKey::keypadEnter), "\r"},
    {"KeypadEquals", named(NamedKey::keypadEquals), "="},
    {"ShiftUpIsUp", named(NamedKey::up, shiftHeld), extended(72)},
    {"ShiftDeleteIsDelete", named(NamedKey::del, shiftHeld), extended(83)},

    // Keys the extended key table does not list give nothing.
    {"EuroHasNoCode", character(U'\u20ac'), ""},
    {"BeyondUnicode", character(char32_t{0x110000}), ""},
    {"CtrlComma", character(U',', ctrlHeld), ""},
    {"AltComma", character(U',', altHeld), ""},
    {"CtrlAltA", character(U'a', ctrlHeld | altHeld), ""},
    {"CtrlUp", named(NamedKey::up, ctrlHeld), ""},
    {"AltUp", named(NamedKey::up, altHeld), ""},
    {"CtrlInsert", named(NamedKey::insert, ctrlHeld), ""},
    {"AltEnter", named(NamedKey::enter, altHeld), ""},
    {"AltBackspace", named(NamedKey::backspace, altHeld), ""},
    {"CtrlTab", named(NamedKey::tab, ctrlHeld), ""},
    {"PrintScreenAlone", named(NamedKey::printScreen), ""},
    {"CtrlShiftF1", function(1, ctrlHeld | shiftHeld), ""},
    {"AltShiftF1", function(1, altHeld | shiftHeld), ""},
    {"F0", function(0), ""},
    {"F13", function(13), ""},
};

class KeyTextTable : public testing::TestWithParam<KeyTextCase> {};

TEST_P(KeyTextTable, GivesTheKeyText) {
    EXPECT_EQ(keyTextFor(GetParam().press), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Presses, KeyTextTable, testing::ValuesIn(keyTextCases),
                         [](const testing::TestParamInfo<KeyTextCase>& testCase) {
                             // Names each test after its case instead of its index, as in
                             // Presses/KeyTextTable.GivesTheKeyText/CtrlZ, so a single press can
                             // be picked with a test filter.
                             return std::string(testCase.param.name);
                         });

}  // namespace
}  // namespace zarnobel
