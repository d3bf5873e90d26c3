// The key text tables over key presses, as any keyboard reports them: every row of the extended
// key table, the typed characters, and the keys that give no text.
#include "console/KeyText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace zarnobel {
namespace {

constexpr unsigned kShift = KeyPress::shift;
constexpr unsigned kCtrl = KeyPress::ctrl;
constexpr unsigned kAlt = KeyPress::alt;

KeyPress character(char32_t typed, unsigned modifiers = 0) {
    return {typed, modifiers};
}
KeyPress named(NamedKey key, unsigned modifiers = 0) {
    return {key, modifiers};
}
KeyPress function(int number, unsigned modifiers = 0) {
    return {FunctionKey{number}, modifiers};
}

std::vector<KeyPress> characters(std::u32string_view typed, unsigned modifiers) {
    std::vector<KeyPress> presses;
    for (const char32_t key : typed) {
        presses.push_back(character(key, modifiers));
    }
    return presses;
}
std::vector<KeyPress> functions(int first, int last, unsigned modifiers) {
    std::vector<KeyPress> presses;
    for (int number = first; number <= last; ++number) {
        presses.push_back(function(number, modifiers));
    }
    return presses;
}

std::string extended(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}

// One row of the extended key table: its keys in order, with consecutive scan codes from the
// first one on.
struct ExtendedRow {
    const char* name;
    std::vector<KeyPress> keys;
    int firstScanCode;
};

const std::vector<ExtendedRow>& extendedTable() {
    static const std::vector<ExtendedRow> rows = {
        {"Ctrl-2", {character(U'2', kCtrl)}, 3},
        {"Shift-Tab", {named(NamedKey::tab, kShift)}, 15},
        {"Alt-Q to Alt-P", characters(U"qwertyuiop", kAlt), 16},
        {"Alt-A to Alt-L", characters(U"asdfghjkl", kAlt), 30},
        {"Alt-Z to Alt-M", characters(U"zxcvbnm", kAlt), 44},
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
        {"Shift-F1 to Shift-F10", functions(1, 10, kShift), 84},
        {"Ctrl-F1 to Ctrl-F10", functions(1, 10, kCtrl), 94},
        {"Alt-F1 to Alt-F10", functions(1, 10, kAlt), 104},
        {"Ctrl-PrtSc", {named(NamedKey::printScreen, kCtrl)}, 114},
        {"Ctrl-Left", {named(NamedKey::left, kCtrl)}, 115},
        {"Ctrl-Right", {named(NamedKey::right, kCtrl)}, 116},
        {"Ctrl-End", {named(NamedKey::end, kCtrl)}, 117},
        {"Ctrl-PgDn", {named(NamedKey::pageDown, kCtrl)}, 118},
        {"Ctrl-Home", {named(NamedKey::home, kCtrl)}, 119},
        {"Alt-1 to Alt-0, Alt-minus, Alt-equals", characters(U"1234567890-=", kAlt), 120},
        {"Ctrl-PgUp", {named(NamedKey::pageUp, kCtrl)}, 132},
        {"F11, F12", functions(11, 12, 0), 133},
        {"Shift-F11, Shift-F12", functions(11, 12, kShift), 135},
        {"Ctrl-F11, Ctrl-F12", functions(11, 12, kCtrl), 137},
        {"Alt-F11, Alt-F12", functions(11, 12, kAlt), 139},
    };
    return rows;
}

TEST(KeyText, GivesEveryKeyOfTheExtendedTableItsScanCode) {
    std::set<int> scanCodes;
    for (const ExtendedRow& row : extendedTable()) {
        SCOPED_TRACE(row.name);
        int scanCode = row.firstScanCode;
        for (const KeyPress& press : row.keys) {
            EXPECT_EQ(keyTextFor(press), extended(scanCode));
            EXPECT_TRUE(scanCodes.insert(scanCode).second) << "scan code " << scanCode;
            ++scanCode;
        }
    }
    EXPECT_EQ(scanCodes.size(), 1u + 1 + 10 + 9 + 7 + 10 + 3 + 1 + 1 + 62);
}

struct KeyTextCase {
    const char* name;
    KeyPress press;
    std::string text;
};

const KeyTextCase kKeyTextCases[] = {
    // Keys that type a character, Shift part of it.
    {"Letter", character(U'q'), "q"},
    {"ShiftedLetter", character(U'Q', kShift), "Q"},
    {"Digit", character(U'7'), "7"},
    {"EAcute", character(U'\u00e9'), "\x82"},
    {"OneHalf", character(U'\u00bd'), "\xab"},
    {"CtrlA", character(U'a', kCtrl), "\x01"},
    {"CtrlShiftA", character(U'A', kCtrl | kShift), "\x01"},
    {"CtrlZ", character(U'z', kCtrl), "\x1a"},
    {"CtrlOpenBracket", character(U'[', kCtrl), "\x1b"},
    {"CtrlBackslash", character(U'\\', kCtrl), "\x1c"},
    {"CtrlCloseBracket", character(U']', kCtrl), "\x1d"},
    {"CtrlCaret", character(U'^', kCtrl), "\x1e"},
    {"Ctrl6", character(U'6', kCtrl), "\x1e"},
    {"CtrlUnderscore", character(U'_', kCtrl), "\x1f"},
    {"CtrlMinus", character(U'-', kCtrl), "\x1f"},
    {"AltShiftQ", character(U'Q', kAlt | kShift), extended(16)},
    {"CtrlSpaceCharacter", character(U' ', kCtrl), extended(3)},
    {"CtrlAt", character(U'@', kCtrl), extended(3)},
    {"Backspace", named(NamedKey::backspace), "\x08"},
    {"CtrlBackspace", named(NamedKey::backspace, kCtrl), "\x7f"},
    {"Tab", named(NamedKey::tab), "\t"},
    {"Enter", named(NamedKey::enter), "\r"},
    {"CtrlEnter", named(NamedKey::enter, kCtrl), "\n"},
    {"Escape", named(NamedKey::escape), "\x1b"},
    {"Space", named(NamedKey::space), " "},
    {"CtrlSpace", named(NamedKey::space, kCtrl), extended(3)},
    {"KeypadSeven", named(NamedKey::keypad7), "7"},
    {"ShiftKeypadPlus", named(NamedKey::keypadPlus, kShift), "+"},
    {"KeypadEnter", named(NamedKey::keypadEnter), "\r"},
    {"KeypadEquals", named(NamedKey::keypadEquals), "="},
    {"ShiftUpIsUp", named(NamedKey::up, kShift), extended(72)},
    {"ShiftDeleteIsDelete", named(NamedKey::del, kShift), extended(83)},

    // Keys the extended key table does not list give nothing.
    {"EuroHasNoCode", character(U'\u20ac'), ""},
    {"BeyondUnicode", character(char32_t{0x110000}), ""},
    {"CtrlComma", character(U',', kCtrl), ""},
    {"AltComma", character(U',', kAlt), ""},
    {"CtrlAltA", character(U'a', kCtrl | kAlt), ""},
    {"CtrlUp", named(NamedKey::up, kCtrl), ""},
    {"AltUp", named(NamedKey::up, kAlt), ""},
    {"CtrlInsert", named(NamedKey::insert, kCtrl), ""},
    {"AltEnter", named(NamedKey::enter, kAlt), ""},
    {"AltBackspace", named(NamedKey::backspace, kAlt), ""},
    {"CtrlTab", named(NamedKey::tab, kCtrl), ""},
    {"PrintScreenAlone", named(NamedKey::printScreen), ""},
    {"CtrlShiftF1", function(1, kCtrl | kShift), ""},
    {"AltShiftF1", function(1, kAlt | kShift), ""},
    {"F0", function(0), ""},
    {"F13", function(13), ""},
};

class KeyTextTable : public testing::TestWithParam<KeyTextCase> {};

TEST_P(KeyTextTable, GivesTheKeyText) {
    EXPECT_EQ(keyTextFor(GetParam().press), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Presses, KeyTextTable, testing::ValuesIn(kKeyTextCases),
                         [](const testing::TestParamInfo<KeyTextCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

}  // namespace
}  // namespace zarnobel
