// Key decoding: the bytes that terminals send for each key, and the key texts they give.
#include "terminal/KeyDecoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

// The library's header declares no C linkage of its own.
extern "C" {
#include <unibilium.h>
}

#include <algorithm>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zarnobel {
namespace {

using namespace std::string_literals;

// A key text of one byte. Codes above 127 keep their bit pattern through the cast even where char
// is signed, so typed(130) is the byte 0x82.
std::string typed(int code) {
    return std::string(1, static_cast<char>(code));
}
// A key text of two bytes, a NUL and then the code: extended(72) is 0x00 0x48. The braces build
// the string from two characters; a C string would end at the NUL.
std::string extended(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}
// Stands for a key that is reported but has no text. A row that expects it still expects one entry
// in the list, which is not the same as an empty list. It must be defined before keyCases, whose
// initialisers copy it.
const std::string givesNothing;

// Puts an ESC before the rest. Joining at run time also keeps the hex escape apart from what
// follows: written as one literal, "\x1ba" would be read as a single escape with the digits 1ba.
std::string esc(std::string_view rest) {
    return "\x1b"s.append(rest);
}
std::string csi(std::string_view rest) {
    return "\x1b["s.append(rest);
}
std::string ss3(std::string_view rest) {
    return "\x1bO"s.append(rest);
}

// One bit for each terminal, so that a row can name several in one mask; allTerminals is 1 + 2 + 4
// + 8 + 16 = 31. A further terminal needs the next free bit, a larger allTerminals and an entry in
// terminalTypes.
enum Terminals : unsigned {
    xterm = 1,
    xterm256 = 2,
    linuxConsole = 4,
    screen = 8,
    tmux256 = 16,
    allTerminals = 31,
};

struct TerminalType {
    Terminals terminal;
    const char* name;
};

// The table tests walk this list and test its bits against a row's mask, so a terminal missing
// here is not tried even where a row names it.
constexpr TerminalType terminalTypes[] = {
    {xterm, "xterm"},   {xterm256, "xterm-256color"}, {linuxConsole, "linux"},
    {screen, "screen"}, {tmux256, "tmux-256color"},
};

struct KeyCase {
    const char* name;
    // A mask of Terminals bits: the terminals on which the row is run.
    unsigned terminals;
    std::string bytes;
    std::vector<std::string> keys;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing parameter by its name
// instead of dumping the bytes of the struct.
void PrintTo(const KeyCase& keyCase, std::ostream* out) {
    *out << keyCase.name;
}

// A clock the test moves by hand, so that waits take no time.
struct HandClock {
    KeyDecoder::Clock::time_point now{};
    // The returned function holds a pointer to this clock, so the clock must outlive the decoder
    // and stay where it is. The tests declare the clock first, which makes it the last to be
    // destroyed.
    KeyDecoder::Now reader() {
        return [this] { return now; };
    }
};

// The key text of the decoder's next key, if one is complete.
std::optional<std::string> takeText(KeyDecoder& decoder) {
    // Keeps two answers apart: nullopt means that no key is complete yet, while an empty string is
    // a complete key without a text.
    if (auto key = decoder.takeKey()) {
        return keyTextOf(*key);
    }
    return std::nullopt;
}

// Everything the decoder gives for the bytes, waiting out an ambiguous ESC where it asks to, on
// the decoder's hand clock.
std::vector<std::string> keysFrom(KeyDecoder& decoder, HandClock& clock) {
    std::vector<std::string> keys;
    // The bound ends the loop even if the decoder keeps asking for a wait and never gives a key.
    // It leaves ample room for the longest input here, 1,000 letters, which needs 1,001 steps.
    for (int step = 0; step < 10000; ++step) {
        if (auto key = takeText(decoder)) {
            keys.push_back(*key);
        } else if (const auto wait = decoder.msUntilForce()) {
            // Moves the clock by just the wait the decoder asked for, so the next takeText finds
            // the wait run out and can settle the pending bytes.
            clock.now += std::chrono::milliseconds(*wait);
        } else {
            // No key and no wait means that nothing is pending.
            break;
        }
    }
    return keys;
}

// The number after the semicolon in a modified key is one plus Shift 1, Alt 2 and Ctrl 4. So
// "1;5D" is Ctrl with Left, and "27;6;65~" is Ctrl and Shift with character 65, the letter A,
// which gives code 1. The NUL row needs its s suffix: without it the literal would convert to an
// empty string. The split tests below reuse these rows, and one of them finds rows by name.
const KeyCase keyCases[] = {
    // Keys that type characters.
    {"LowerLetter", allTerminals, "q", {typed('q')}},
    {"UpperLetter", allTerminals, "Q", {typed('Q')}},
    {"Digit", allTerminals, "7", {typed('7')}},
    {"Punctuation", allTerminals, "?", {typed('?')}},
    {"Space", allTerminals, " ", {typed(32)}},
    {"Enter", allTerminals, "\r", {typed(13)}},
    {"CtrlJ", allTerminals, "\n", {typed(10)}},
    {"BackspaceAsDel", allTerminals, "\x7f", {typed(8)}},
    {"BackspaceAsBs", allTerminals, "\b", {typed(8)}},
    {"Tab", allTerminals, "\t", {typed(9)}},
    {"EscapeAlone", allTerminals, esc(""), {typed(27)}},
    {"CtrlA", allTerminals, "\x01", {typed(1)}},
    {"CtrlC", allTerminals, "\x03", {typed(3)}},
    {"CtrlZ", allTerminals, "\x1a", {typed(26)}},
    {"CtrlBackslash", allTerminals, "\x1c", {typed(28)}},
    {"CtrlUnderscore", allTerminals, "\x1f", {typed(31)}},
    {"CtrlShiftAByModifyOtherKeys", allTerminals, csi("27;6;65~"), {typed(1)}},
    {"KeypadZeroApplicationMode", allTerminals, ss3("p"), {typed('0')}},
    {"KeypadNineApplicationMode", allTerminals, ss3("y"), {typed('9')}},
    {"KeypadPlusApplicationMode", allTerminals, ss3("k"), {typed('+')}},
    {"KeypadEnterApplicationMode", allTerminals, ss3("M"), {typed(13)}},
    {"EAcute", allTerminals, "\u00e9", {typed(130)}},
    {"UUmlaut", allTerminals, "\u00fc", {typed(129)}},
    {"OneHalf", allTerminals, "\u00bd", {typed(171)}},
    {"EuroHasNoCode", allTerminals, "\u20ac", {givesNothing}},

    // The NUL key.
    {"CtrlSpaceNul", allTerminals, "\0"s, {extended(3)}},
    {"Ctrl2ByModifyOtherKeys", allTerminals, csi("27;5;50~"), {extended(3)}},

    // Cursor and editing keys.
    {"ShiftTab", allTerminals, csi("Z"), {extended(15)}},
    {"ShiftTabLinuxConsole", linuxConsole, esc("\t"), {extended(15)}},
    {"Up", allTerminals, csi("A"), {extended(72)}},
    {"Down", allTerminals, csi("B"), {extended(80)}},
    {"Right", allTerminals, csi("C"), {extended(77)}},
    {"Left", allTerminals, csi("D"), {extended(75)}},
    {"UpApplicationMode", allTerminals, ss3("A"), {extended(72)}},
    {"DownApplicationMode", allTerminals, ss3("B"), {extended(80)}},
    {"RightApplicationMode", allTerminals, ss3("C"), {extended(77)}},
    {"LeftApplicationMode", allTerminals, ss3("D"), {extended(75)}},
    {"ShiftUpIsUp", allTerminals, csi("1;2A"), {extended(72)}},
    {"HomeCsiH", allTerminals, csi("H"), {extended(71)}},
    {"EndCsiF", allTerminals, csi("F"), {extended(79)}},
    {"HomeSs3H", allTerminals, ss3("H"), {extended(71)}},
    {"EndSs3F", allTerminals, ss3("F"), {extended(79)}},
    {"HomeTilde1", allTerminals, csi("1~"), {extended(71)}},
    {"EndTilde4", allTerminals, csi("4~"), {extended(79)}},
    {"HomeTilde7", allTerminals, csi("7~"), {extended(71)}},
    {"EndTilde8", allTerminals, csi("8~"), {extended(79)}},
    {"Insert", allTerminals, csi("2~"), {extended(82)}},
    {"Delete", allTerminals, csi("3~"), {extended(83)}},
    {"PageUp", allTerminals, csi("5~"), {extended(73)}},
    {"PageDown", allTerminals, csi("6~"), {extended(81)}},
    {"CtrlLeft", allTerminals, csi("1;5D"), {extended(115)}},
    {"CtrlRight", allTerminals, csi("1;5C"), {extended(116)}},
    {"CtrlEnd", allTerminals, csi("1;5F"), {extended(117)}},
    {"CtrlPageDown", allTerminals, csi("6;5~"), {extended(118)}},
    {"CtrlHome", allTerminals, csi("1;5H"), {extended(119)}},
    {"CtrlPageUp", allTerminals, csi("5;5~"), {extended(132)}},

    // Function keys.
    {"F1", allTerminals, ss3("P"), {extended(59)}},
    {"F2", allTerminals, ss3("Q"), {extended(60)}},
    {"F3", allTerminals, ss3("R"), {extended(61)}},
    {"F4", allTerminals, ss3("S"), {extended(62)}},
    {"F1Tilde11", allTerminals, csi("11~"), {extended(59)}},
    {"F1LinuxConsole", linuxConsole, csi("[A"), {extended(59)}},
    {"F2LinuxConsole", linuxConsole, csi("[B"), {extended(60)}},
    {"F3LinuxConsole", linuxConsole, csi("[C"), {extended(61)}},
    {"F4LinuxConsole", linuxConsole, csi("[D"), {extended(62)}},
    {"F5LinuxConsole", linuxConsole, csi("[E"), {extended(63)}},
    {"F5", allTerminals, csi("15~"), {extended(63)}},
    {"F6", allTerminals, csi("17~"), {extended(64)}},
    {"F7", allTerminals, csi("18~"), {extended(65)}},
    {"F8", allTerminals, csi("19~"), {extended(66)}},
    {"F9", allTerminals, csi("20~"), {extended(67)}},
    {"F10", allTerminals, csi("21~"), {extended(68)}},
    {"F11", allTerminals, csi("23~"), {extended(133)}},
    {"F12", allTerminals, csi("24~"), {extended(134)}},
    {"ShiftF1", allTerminals, csi("1;2P"), {extended(84)}},
    {"ShiftF10", allTerminals, csi("21;2~"), {extended(93)}},
    {"ShiftF11", allTerminals, csi("23;2~"), {extended(135)}},
    {"ShiftF12", allTerminals, csi("24;2~"), {extended(136)}},
    {"CtrlF1", allTerminals, csi("1;5P"), {extended(94)}},
    {"CtrlF5", allTerminals, csi("15;5~"), {extended(98)}},
    {"CtrlF10", allTerminals, csi("21;5~"), {extended(103)}},
    {"CtrlF11", allTerminals, csi("23;5~"), {extended(137)}},
    {"CtrlF12", allTerminals, csi("24;5~"), {extended(138)}},
    {"AltF1", allTerminals, csi("1;3P"), {extended(104)}},
    {"AltF4", allTerminals, csi("1;3S"), {extended(107)}},
    {"AltF10", allTerminals, csi("21;3~"), {extended(113)}},
    {"AltF11", allTerminals, csi("23;3~"), {extended(139)}},
    {"AltF12", allTerminals, csi("24;3~"), {extended(140)}},
    {"ShiftF3LinuxConsole", linuxConsole, csi("25~"), {extended(86)}},
    {"ShiftF10LinuxConsole", linuxConsole, csi("34~"), {extended(93)}},

    // Alt with a key.
    {"AltQ", allTerminals, esc("q"), {extended(16)}},
    {"AltShiftQ", allTerminals, esc("Q"), {extended(16)}},
    {"AltP", allTerminals, esc("p"), {extended(25)}},
    {"AltA", allTerminals, esc("a"), {extended(30)}},
    {"AltL", allTerminals, esc("l"), {extended(38)}},
    {"AltZ", allTerminals, esc("z"), {extended(44)}},
    {"AltM", allTerminals, esc("m"), {extended(50)}},
    {"Alt1", allTerminals, esc("1"), {extended(120)}},
    {"Alt9", allTerminals, esc("9"), {extended(128)}},
    {"Alt0", allTerminals, esc("0"), {extended(129)}},
    {"AltMinus", allTerminals, esc("-"), {extended(130)}},
    {"AltEquals", allTerminals, esc("="), {extended(131)}},

    // Keys that give no key text.
    {"CtrlUp", allTerminals, csi("1;5A"), {givesNothing}},
    {"CtrlDown", allTerminals, csi("1;5B"), {givesNothing}},
    {"AltUp", allTerminals, csi("1;3A"), {givesNothing}},
    {"CtrlInsert", allTerminals, csi("2;5~"), {givesNothing}},
    {"AltEnter", allTerminals, esc("\r"), {givesNothing}},
    {"AltBackspace", allTerminals, esc("\x7f"), {givesNothing}},
    {"AltComma", allTerminals, esc(","), {givesNothing}},
    {"CtrlShiftF1", allTerminals, csi("1;6P"), {givesNothing}},
    {"AltShiftF1", allTerminals, csi("1;4P"), {givesNothing}},
    {"CtrlAltF1", allTerminals, csi("1;7P"), {givesNothing}},
    {"KeypadBegin", allTerminals, ss3("E"), {givesNothing}},
    {"UnknownCsi", allTerminals, csi("99x"), {givesNothing}},
    {"SgrMouseReport", allTerminals, csi("<0;10;5M"), {givesNothing}},
    {"X10MouseReport", allTerminals, csi("M !!"), {givesNothing}},

    // Several keys in one read come out in the order typed.
    {"LetterThenUp", allTerminals, "q" + csi("A"), {typed('q'), extended(72)}},
    {"DownThenEnter", allTerminals, csi("B") + "\r", {extended(80), typed(13)}},
    {"AltQThenF1", allTerminals, esc("q") + ss3("P"), {extended(16), extended(59)}},
    {"CtrlUpThenLetter", allTerminals, csi("1;5A") + "z", {givesNothing, typed('z')}},
    {"CharactersWithAndWithoutCode",
     allTerminals,
     "\u00e9\u20acx",
     {typed(130), givesNothing, typed('x')}},
    {"LetterThenEscape", allTerminals, "a" + esc(""), {typed('a'), typed(27)}},
};

class KeyDecoderTable : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyDecoderTable, GivesTheKeyTexts) {
    const KeyCase& keyCase = GetParam();
    for (const TerminalType& type : terminalTypes) {
        // Some sequences belong to one terminal only, such as the Linux console's "ESC [ [ A" for
        // F1, so the row is skipped where its mask lacks the terminal.
        if ((keyCase.terminals & type.terminal) == 0) {
            continue;
        }
        SCOPED_TRACE(type.name);
        HandClock clock;
        // A new decoder for each terminal, so that no pending byte or wait carries over from the
        // one before.
        KeyDecoder decoder = KeyDecoder::forTerminalType(type.name, clock.reader());
        decoder.push(keyCase.bytes);
        EXPECT_EQ(keysFrom(decoder, clock), keyCase.keys);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyDecoderTable, testing::ValuesIn(keyCases),
                         [](const testing::TestParamInfo<KeyCase>& testCase) {
                             // The row's name becomes part of the test's name, so names must be
                             // unique and hold only letters, digits and underscores, as GoogleTest
                             // demands.
                             return std::string(testCase.param.name);
                         });

struct GuardCase {
    const char* name;
    std::vector<std::string> pushes;  // as the bytes arrive, a sequence perhaps split
    std::vector<std::string> keys;
};

// CSI sequences with an intermediate byte, a private marker or an overlong number name no key:
// each comes out as one key without a text, and the keys around it are kept.
// Bytes that only look like such a sequence are left as they are.
TEST(KeyDecoder, SequencesWithIntermediateBytesGiveAKeyWithoutText) {
    // In the expected lists "" is a key without a text, not a missing key. Some rows mark the
    // limits of the guard: ten digits ending in 2 are still Insert, while nineteen nines are
    // dropped as one key. After 0xd8 the byte 0x9b is the second half of a UTF-8 character and
    // opens no sequence, so the "&" and "F" behind it are typed characters.
    const GuardCase cases[] = {
        {"Ampersand", {"\x1b[&F", "q"}, {"", typed('q')}},
        {"EightBitCsi", {"\x9b&F", "q"}, {"", typed('q')}},
        {"ParametersFirst", {"\x1b[1;2$A", "q"}, {"", typed('q')}},
        {"SpaceAndMore", {"\x1b[ !#Zq"}, {"", typed('q')}},
        {"SplitAcrossReads", {"\x1b[", "1", "&", "H", "q"}, {"", typed('q')}},
        {"EscapeInsideASequence", {"\x9b\x1b#Fq"}, {"", typed('q')}},
        {"PrivateMarker", {"\x9b?Sq"}, {"", typed('q')}},
        {"MouseReport", {"\x1b[<0;12;5Mq"}, {"", typed('q')}},
        {"CursorKeyStillWorks", {"\x1b[A&"}, {extended(72), typed('&')}},
        {"Utf8ContinuationIsNoCsi", {"\xd8\x9b&F"}, {"", typed('&'), typed('F')}},
        {"TypedEAcute", {"\xc3\xa9&"}, {typed(130), typed('&')}},
        {"NumberTooLong", {"\x1b[", std::string(19, '9'), "uq"}, {"", typed('q')}},
        {"TenDigitsStillAKey", {"\x1b[0000000002~q"}, {extended(82), typed('q')}},
        {"KeyNumberMissing", {"\x9bu", "\x1b[;5~q"}, {"", "", typed('q')}},
        {"OtherBytesAmongDigits",
         {"\x9b" + std::string(9, '8') + "\xdd" + std::string(12, '8') + "uq"},
         {"", typed('q')}},
        // SS3 finals of no key, whose final must not come out as a typed character.
        {"UnknownSs3Final", {"\x1bOz", "q"}, {"", typed('q')}},
        {"Ss3WithModifiers", {"\x1bO2P", "q"}, {"", typed('q')}},
        {"EightBitSs3", {"\x8fP", "q"}, {extended(59), typed('q')}},
        {"LinuxFunctionKeyAnywhere", {"\x1b[[E", "q"}, {extended(63), typed('q')}},
        {"LinuxFunctionKeySplit", {"\x1b[[", "A"}, {extended(59)}},
        {"LinuxFunctionUnknown", {"\x1b[[Zq"}, {"", typed('q')}},
        {"MouseReportSplit", {"\x1b[M", " !", "!q"}, {"", typed('q')}},
        {"KeyAfterADroppedSequence", {"\x1bO1", "\x1b[3~"}, {"", extended(83)}},
        {"KeyInsideADroppedSequence", {"\x1b[?1", "\x1bOP"}, {"", extended(59)}},
    };
    for (const GuardCase& guardCase : cases) {
        // These rows have no mask: the guard must act alike on every listed terminal, and the
        // Linux console's function keys must be known on all of them.
        for (const TerminalType& type : terminalTypes) {
            SCOPED_TRACE(std::string(guardCase.name) + " on " + type.name);
            HandClock clock;
            KeyDecoder decoder = KeyDecoder::forTerminalType(type.name, clock.reader());
            // No key is taken between the pushes, so the decoder has to join the parts itself
            // before the first key is asked for.
            for (const std::string& bytes : guardCase.pushes) {
                decoder.push(bytes);
            }
            // The trailing "q" in most rows shows that a dropped sequence ends where it should and
            // does not swallow the next key.
            EXPECT_EQ(keysFrom(decoder, clock), guardCase.keys);
        }
    }
}

// Every key the decoder gives while `pause` passes on the hand clock, polled as the program polls
// it: again whenever the decoder's wait runs out, and every 10 ms.
std::vector<std::string> keysDuring(KeyDecoder& decoder, HandClock& clock,
                                    std::chrono::milliseconds pause) {
    using std::chrono::milliseconds;
    std::vector<std::string> keys;
    const auto end = clock.now + pause;
    for (;;) {
        // Keys are drained before the time is checked, so a key that falls due exactly at the end
        // of the pause still counts.
        while (auto key = takeText(decoder)) {
            keys.push_back(*key);
        }
        if (clock.now >= end) {
            return keys;
        }
        // A wait of 0 is raised to 1 ms so that the clock moves in each round and the loop ends.
        // With no wait pending the step is 10 ms; a wait of 4 gives a step of 4, a wait of 37 one
        // of 10, and the last step is cut to land on the end.
        const auto wait = milliseconds(std::max(1, decoder.msUntilForce().value_or(10)));
        clock.now = std::min(end, clock.now + std::min(wait, milliseconds(10)));
    }
}

// Longer than the 60 ms within which a lone Escape must come out, yet shorter than the decoder's
// wait for the rest of a sequence. A decoder that used the short wait for a begun sequence would
// break it up here.
constexpr auto slowLinkPause = std::chrono::milliseconds(150);
// Long enough for the decoder's longest wait to run out. It passes on the hand clock only, so it
// costs no real time.
constexpr auto longPause = std::chrono::seconds(10);

// The keys for the bytes pushed part by part, with a slow link's pause after each part.
std::vector<std::string> keysForParts(const char* terminalType,
                                      const std::vector<std::string>& parts) {
    HandClock clock;
    KeyDecoder decoder = KeyDecoder::forTerminalType(terminalType, clock.reader());
    std::vector<std::string> keys;
    for (const std::string& part : parts) {
        decoder.push(part);
        // Keys are collected after each part and not just at the end, so a key given too early,
        // from half a sequence, shows up in the result as an extra entry.
        const auto arrived = keysDuring(decoder, clock, slowLinkPause);
        keys.insert(keys.end(), arrived.begin(), arrived.end());
    }
    // Lets any wait still open run out, so that leftover bytes come out as keys and spoil the
    // comparison instead of going unseen.
    const auto rest = keysDuring(decoder, clock, longPause);
    keys.insert(keys.end(), rest.begin(), rest.end());
    return keys;
}

bool beginsSequence(std::string_view bytes) {
    // Asks for more than two bytes so that there is at least one place to cut after the
    // introducer. Alt with a letter, such as "ESC q", is left out, since a pause after its ESC
    // would rightly make it an Escape.
    return bytes.size() > 2 && bytes[0] == '\x1b' && (bytes[1] == '[' || bytes[1] == 'O');
}

// A slow link splits a key's sequence anywhere after its "ESC [" or "ESC O". With a pause of
// 150 ms at any one byte boundary, or at every one, each key of the table comes out as unsplit.
// (A pause right after the ESC is the lone Escape's: that ESC is the Escape key.)
TEST(KeyDecoder, SequencesSplitBySlowLinkGiveTheSameKeys) {
    for (const KeyCase& keyCase : keyCases) {
        const std::string& bytes = keyCase.bytes;
        if (!beginsSequence(bytes)) {
            continue;
        }
        for (const TerminalType& type : terminalTypes) {
            if ((keyCase.terminals & type.terminal) == 0) {
                continue;
            }
            // The first part is the introducer, kept whole. For "ESC [ 1 ; 5 A", six bytes, the
            // cuts in two fall after 2, 3, 4 and 5 bytes, and the last run feeds five parts: the
            // introducer and then four single bytes.
            std::vector<std::string> everyByte = {bytes.substr(0, 2)};
            for (std::size_t cut = 2; cut < bytes.size(); ++cut) {
                SCOPED_TRACE(std::string(keyCase.name) + " on " + type.name + ", cut after " +
                             std::to_string(cut) + " bytes");
                EXPECT_EQ(keysForParts(type.name, {bytes.substr(0, cut), bytes.substr(cut)}),
                          keyCase.keys);
                everyByte.push_back(bytes.substr(cut, 1));
            }
            SCOPED_TRACE(std::string(keyCase.name) + " on " + type.name + ", cut everywhere");
            // Runs after the inner loop has added the last byte, so the parts together make up the
            // full sequence.
            EXPECT_EQ(keysForParts(type.name, everyByte), keyCase.keys);
        }
    }
}

// A character of several UTF-8 bytes, split by a slow link, is still the character.
TEST(KeyDecoder, CharactersSplitBySlowLinkStayWhole) {
    for (const char* name : {"EAcute", "UUmlaut", "OneHalf"}) {
        // Takes the bytes and the expected text from the main table, so that they are stated once.
        const auto found = std::find_if(
            std::begin(keyCases), std::end(keyCases),
            [&](const KeyCase& keyCase) { return std::string_view(keyCase.name) == name; });
        // Stops the test if a row has been renamed, before the end iterator would be dereferenced
        // below.
        ASSERT_NE(found, std::end(keyCases));
        SCOPED_TRACE(name);
        // These three characters are two bytes long in UTF-8, so the only cut is after the first:
        // 0xc3, then 0xa9 for e acute.
        EXPECT_EQ(
            keysForParts("xterm-256color", {found->bytes.substr(0, 1), found->bytes.substr(1)}),
            found->keys);
    }
    EXPECT_EQ(keysForParts("xterm-256color", {"\xe2", "\x82", "\xac"}),
              std::vector<std::string>{givesNothing})
        << "the euro sign, which has no code, gives one key without a text";
}

struct CutShortCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> keys;  // as the wait runs out
};

// A sequence whose rest never comes gives no key once the long wait has run out, and none of its
// bytes acts as a typed character; the next key typed is read afresh. A lone Escape keeps its
// short wait.
TEST(KeyDecoder, SequenceCutShortGivesNoKeyAfterTheLongWait) {
    // The 0x9b row is written as two literals because a hex escape takes in all the hex digits
    // that follow, and "\x9b2" would be one escape. In the last row the "q" is complete and comes
    // out at once; only the part after it waits.
    const CutShortCase cases[] = {
        {"LoneEscape", "\x1b", {typed(27)}},
        {"CsiAlone", "\x1b[", {""}},
        {"CsiWithANumber", "\x1b[6", {""}},
        {"CsiWithParameters", "\x1b[1;5", {""}},
        {"Ss3Alone", "\x1bO", {""}},
        {"LinuxFunctionPrefix", "\x1b[[", {""}},
        {"MouseReportPart", "\x1b[M!", {""}},
        {"EightBitCsi",
         "\x9b"
         "2",
         {""}},
        {"EightBitSs3", "\x8f", {""}},
        {"DroppedSequenceWithoutItsFinal", "\x1b[?1", {""}},
        {"AfterAKey", "q\x1b[2", {typed('q'), ""}},
    };
    for (const CutShortCase& cutShort : cases) {
        SCOPED_TRACE(cutShort.name);
        HandClock clock;
        KeyDecoder decoder = KeyDecoder::forTerminalType("xterm-256color", clock.reader());
        decoder.push(cutShort.bytes);
        const bool loneEscape = cutShort.bytes == "\x1b";
        // The upper bound for a lone Escape: its key must have come out by then.
        const auto shortWait = std::chrono::milliseconds(60);
        const auto withinShortWait = keysDuring(decoder, clock, shortWait);
        if (loneEscape) {
            EXPECT_EQ(withinShortWait, cutShort.keys) << "the lone Escape's short wait";
            continue;
        }
        // 60 ms have passed already, so this pause ends at sequenceWait - 60 ms, shortly before
        // the long wait runs out. No key may come out up to that point.
        EXPECT_EQ(keysDuring(decoder, clock, KeyDecoder::sequenceWait - shortWait * 2),
                  std::vector<std::string>{})
            << "still waiting";
        // Keeps what came out early, such as the "q" of the last row, so that the whole list is
        // compared in order.
        std::vector<std::string> keys = withinShortWait;
        const auto later = keysDuring(decoder, clock, longPause);
        keys.insert(keys.end(), later.begin(), later.end());
        EXPECT_EQ(keys, cutShort.keys);
        // A digit would extend an unfinished sequence such as "ESC [ 6", so getting it back as a
        // typed "3" shows that the decoder has let go of the old bytes.
        decoder.push("3");
        EXPECT_EQ(keysDuring(decoder, clock, longPause), std::vector<std::string>{typed('3')});
    }
}

// Typed characters beyond ASCII in the locale's encoding, each a key at once: UTF-8, or in an
// 8-bit locale one byte each, which UTF-8 would take for the start of a character and wait for
// its rest (and then give no key at all).
struct EncodedKeysCase {
    const char* name;
    bool latin1;
    std::string bytes;
    std::vector<std::string> keys;
};

EightBitCharacters latin1Characters() {
    EightBitCharacters characters{};
    for (std::size_t index = 0x20; index < characters.size(); ++index) {
        characters[index] = static_cast<char32_t>(0x80 + index);
    }
    return characters;
}

TEST(KeyDecoder, TypedCharactersInTheLocalesEncoding) {
    const EncodedKeysCase cases[] = {
        {"Utf8", false, "\xC3\xA9", {typed(130)}},
        {"Utf8ThenADigit",
         false,
         "\xC3\xA9"
         "1",
         {typed(130), typed('1')}},
        {"Latin1", true, "\xE9", {typed(130)}},
        {"Latin1ThenADigit",
         true,
         "\xE9"
         "1",
         {typed(130), typed('1')}},
        {"Latin1Pound", true, "\xA3", {typed(156)}},
        {"Latin1WithoutACodePageGlyph", true, "\xA4q", {"", typed('q')}},
        {"Latin1ArrowKey", true, "\x1b[A", {extended(72)}},
    };
    for (const EncodedKeysCase& test : cases) {
        SCOPED_TRACE(test.name);
        HandClock clock;
        KeyDecoder decoder = KeyDecoder::forTerminalType(
            "xterm-256color", clock.reader(),
            test.latin1 ? std::optional(latin1Characters()) : std::nullopt);
        decoder.push(test.bytes);
        std::vector<std::string> keys;
        while (auto key = takeText(decoder)) {
            keys.push_back(*key);
        }
        EXPECT_EQ(keys, test.keys) << "without a wait";
        EXPECT_EQ(decoder.msUntilForce(), std::nullopt);
    }
}

// The terminal's answer to "where is the cursor" comes out of the input while one is expected,
// whole or in parts, among keys or alone; unexpected, it reads as a function key (row 2,
// column 3 as Alt-F3). A lone Escape waits no longer than it would without.
struct CursorReportCase {
    const char* name;
    bool expected;
    std::vector<std::string> pushes;
    std::vector<std::string> keys;
    std::optional<CursorPosition> report;
};

TEST(KeyDecoder, CursorReportIsTakenOutOfTheKeys) {
    const CursorReportCase cases[] = {
        {"Whole", true, {"\x1b[2;3R"}, {}, CursorPosition{2, 3}},
        {"AmongKeys", true, {"q\x1b[2;2Rw"}, {typed('q'), typed('w')}, CursorPosition{2, 2}},
        {"InParts", true, {"\x1b", "[2;", "31", "R"}, {}, CursorPosition{2, 31}},
        {"KeySequenceGoesOn", true, {"\x1b[A"}, {extended(72)}, std::nullopt},
        {"FunctionKeyOnRowOneGoesOn", true, {"\x1b[1;3R"}, {extended(106)}, std::nullopt},
        {"LoneEscapeGoesOn", true, {"\x1b"}, {typed(27)}, std::nullopt},
        {"EscapeThenLetter", true, {"\x1bx"}, {extended(45)}, std::nullopt},
        {"OnlyTheFirstIsTaken",
         true,
         {"\x1b[2;3R\x1b[2;3R"},
         {extended(106)},
         CursorPosition{2, 3}},
        {"NotExpected", false, {"\x1b[2;3R"}, {extended(106)}, std::nullopt},
    };
    for (const CursorReportCase& test : cases) {
        SCOPED_TRACE(test.name);
        HandClock clock;
        KeyDecoder decoder = KeyDecoder::forTerminalType("xterm-256color", clock.reader());
        if (test.expected) {
            decoder.expectCursorReport();
        }
        std::vector<std::string> keys;
        for (const std::string& bytes : test.pushes) {
            decoder.push(bytes);
            const auto arrived = keysDuring(decoder, clock, std::chrono::milliseconds(10));
            keys.insert(keys.end(), arrived.begin(), arrived.end());
        }
        const auto rest = keysDuring(decoder, clock, std::chrono::milliseconds(100));
        keys.insert(keys.end(), rest.begin(), rest.end());
        EXPECT_EQ(keys, test.keys) << "within the short wait of a lone Escape and no longer";
        EXPECT_EQ(decoder.takeCursorReport(), test.report);
        EXPECT_EQ(decoder.takeCursorReport(), std::nullopt) << "given once";
    }
}

// The long wait runs from the latest byte: bytes that keep coming keep the sequence whole.
TEST(KeyDecoder, TheLongWaitRunsFromTheLatestByte) {
    HandClock clock;
    KeyDecoder decoder = KeyDecoder::forTerminalType("xterm-256color", clock.reader());
    // Five parts with 900 ms after each make 4,500 ms before the final "~". Each new byte has to
    // restart the wait for the sequence to last that long and come out as Ctrl with F12.
    for (const char* part : {"\x1b[", "2", "4", ";", "5"}) {
        decoder.push(part);
        EXPECT_EQ(keysDuring(decoder, clock, std::chrono::milliseconds(900)),
                  std::vector<std::string>{});
    }
    decoder.push("~");
    EXPECT_EQ(keysDuring(decoder, clock, longPause), std::vector<std::string>{extended(138)});
}

// Sequences that name no key, although they look like keys' sequences: each is one key without a
// text, never a key read from a number that is not there or that does not fit (the digits of a
// number run on across a ":").
TEST(KeyDecoder, SequencesOfNoKeyGiveNoKey) {
    const GuardCase cases[] = {
        {"ModifyOtherKeysWithoutTheKeysCode", {csi("27;5~") + "q"}, {givesNothing, typed('q')}},
        {"ModifyOtherKeysWithAnEmptyCode", {csi("27;5;~") + "q"}, {givesNothing, typed('q')}},
        {"ModifiersBeyondAnyKey", {csi("1;4294967297A") + "q"}, {givesNothing, typed('q')}},
        {"CodePointBeyondUnicode", {csi("1114112u") + "q"}, {givesNothing, typed('q')}},
        {"NumberJoinedBeyondAnyNumber",
         {csi("8888888889:8888888888u") + "q"},
         {givesNothing, typed('q')}},
    };
    for (const GuardCase& test : cases) {
        for (const TerminalType& type : terminalTypes) {
            SCOPED_TRACE(std::string(test.name) + " on " + type.name);
            HandClock clock;
            KeyDecoder decoder = KeyDecoder::forTerminalType(type.name, clock.reader());
            for (const std::string& bytes : test.pushes) {
                decoder.push(bytes);
            }
            EXPECT_EQ(keysFrom(decoder, clock), test.keys);
        }
    }
}

// The keys come from the terminfo entry the decoder is given, and from no other: a key string of
// the entry's own is its key (also one of a key the PC keyboard lacks, which then gives no text),
// and without an entry the same bytes are what they are by themselves. A key sent as one byte is
// that byte's control code; of two strings where one begins the other, the first named counts;
// the function keys count up to the first that the entry lacks.
struct EntryKeysCase {
    const char* name;
    std::vector<std::pair<unibi_string, const char*>> strings;
    std::string bytes;
    std::vector<std::string> keys;
};

TEST(KeyDecoder, TakesTheKeysOfTheEntryGiven) {
    const EntryKeysCase cases[] = {
        {"AltTabWithoutAnEntry", {}, esc("\t"), {givesNothing}},
        {"BackTabOfTheEntry", {{unibi_key_btab, "\x1b\t"}}, esc("\t"), {extended(15)}},
        {"AltZWithoutAnEntry", {}, esc("z"), {extended(44)}},
        {"FunctionKeyOfItsOwn",
         {{unibi_key_f1, "\x1bOP"}, {unibi_key_f2, "\x1bz"}},
         esc("z"),
         {extended(60)}},
        {"FunctionKeysUpToTheFirstMissing",
         {{unibi_key_f1, "\x1bOP"}, {unibi_key_f3, "\x1bz"}},
         esc("z"),
         {extended(44)}},
        {"ShiftedFormOfAKey",
         {{unibi_key_left, "\x1b[D"}, {unibi_key_sleft, "\x1bl"}},
         esc("l"),
         {extended(75)}},
        {"FunctionKeyWithoutAnEntry", {}, csi("28~"), {extended(86)}},
        {"KeyThePcKeyboardLacks", {{unibi_key_help, "\x1b[28~"}}, csi("28~"), {givesNothing}},
        {"SingleByteKeyIsItsControlCode", {{unibi_key_suspend, "\x1a"}}, "\x1a", {typed(26)}},
        {"TheFirstOfTwoThatBeginAlike",
         {{unibi_key_f1, "\x1by"}, {unibi_key_f2, "\x1byy"}},
         esc("yy"),
         {extended(59), typed('y')}},
    };
    for (const EntryKeysCase& test : cases) {
        SCOPED_TRACE(test.name);
        const std::unique_ptr<unibi_term, void (*)(unibi_term*)> entry(unibi_dummy(),
                                                                       unibi_destroy);
        for (const auto& [name, value] : test.strings) {
            unibi_set_str(entry.get(), name, value);
        }
        KeyDecoder decoder =
            KeyDecoder::forTerminal(-1, test.strings.empty() ? nullptr : entry.get(), "xterm");
        decoder.push(test.bytes);
        std::vector<std::string> keys;
        while (auto key = takeText(decoder)) {
            keys.push_back(*key);
        }
        EXPECT_EQ(keys, test.keys);
    }
}

// A malformed sequence can name a code point beyond Unicode, a function key beyond any
// numbering, or modifiers beyond Shift, Ctrl and Alt: none is a key press.
TEST(TerminalKey, WhatNoKeyOfThePcKeyboardIsGivesNoKeyPress) {
    const TerminalKey keys[] = {
        TerminalKey::character(0x110000),
        TerminalKey::character(-1),
        TerminalKey::character('a', 8),
        TerminalKey::character('a', -1),
        TerminalKey::function(0),
        TerminalKey::function(73),
        TerminalKey::key(NamedKey::up, 0x10000),
        TerminalKey::none(),
    };
    for (const TerminalKey& key : keys) {
        EXPECT_EQ(keyPressFor(key), std::nullopt) << key.code << " with " << key.modifiers;
    }
    EXPECT_EQ(keyPressFor(TerminalKey::function(21, TerminalKey::alt)),
              (KeyPress{FunctionKey{9}, KeyPress::shift | KeyPress::alt}));
}

TEST(KeyDecoder, NothingPendingGivesNothing) {
    KeyDecoder decoder = KeyDecoder::forTerminalType("xterm-256color");
    EXPECT_EQ(takeText(decoder), std::nullopt);
    EXPECT_EQ(decoder.msUntilForce(), std::nullopt);
}

TEST(KeyDecoder, EscapeWaitsForTheRestOfASequence) {
    KeyDecoder decoder = KeyDecoder::forTerminalType("xterm-256color");
    decoder.push(esc(""));
    // An ESC may be the Escape key or the start of a sequence, so the decoder holds it back and
    // offers a wait instead of a key.
    EXPECT_EQ(takeText(decoder), std::nullopt);
    const auto wait = decoder.msUntilForce();
    ASSERT_TRUE(wait.has_value());
    EXPECT_GT(*wait, 0);
    // The rest comes before the wait is used up, so the three bytes make one Up key, and no wait
    // is left over afterwards.
    decoder.push("[A");
    EXPECT_EQ(takeText(decoder), extended(72));
    EXPECT_EQ(decoder.msUntilForce(), std::nullopt);
}

TEST(KeyDecoder, EscapeComesOutOnlyAfterTheWait) {
    HandClock clock;
    KeyDecoder decoder = KeyDecoder::forTerminalType("xterm-256color", clock.reader());
    decoder.push(esc(""));
    EXPECT_EQ(takeText(decoder), std::nullopt);
    const auto wait = decoder.msUntilForce();
    ASSERT_TRUE(wait.has_value());
    // Asking for the wait must not release the key; only the passing of time may.
    EXPECT_EQ(takeText(decoder), std::nullopt);
    clock.now += std::chrono::milliseconds(*wait - 1);
    EXPECT_EQ(takeText(decoder), std::nullopt) << "a millisecond before the wait's end";
    clock.now += std::chrono::milliseconds(1);
    // Zero says that a key is due now, while nullopt, expected after the key is taken, says that
    // there is nothing to wait for.
    EXPECT_EQ(decoder.msUntilForce(), 0);
    EXPECT_EQ(takeText(decoder), typed(27));
    EXPECT_EQ(decoder.msUntilForce(), std::nullopt);
}

TEST(KeyDecoder, KeepsEveryByteOfALongPush) {
    HandClock clock;
    KeyDecoder decoder = KeyDecoder::forTerminalType("xterm-256color", clock.reader());
    // libtermkey's input buffer takes only as many bytes as fit, so a long push must be handed
    // over in pieces or the buffer enlarged. A lost letter would make the list shorter than 1,000.
    decoder.push(std::string(1000, 'x'));
    EXPECT_EQ(keysFrom(decoder, clock), std::vector<std::string>(1000, typed('x')));
}

// The read end of a pipe stands in for the terminal.
class KeyDecoderInput : public testing::Test {
  protected:
    // A failed assertion here makes GoogleTest skip the test's body, so no test runs on invalid
    // descriptors.
    void SetUp() override { ASSERT_EQ(::pipe(fds_), 0); }
    void TearDown() override {
        ::close(fds_[0]);
        // Does nothing where the test has closed the write end itself.
        closeWriter();
    }
    void write(const std::string& bytes) {
        // The leading colons are needed: inside the class, write would mean this method. The tests
        // write a few bytes at a time, which fit into the pipe, so the call does not block
        // although nobody is reading yet.
        ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void closeWriter() {
        if (fds_[1] >= 0) {
            ::close(fds_[1]);
            // Marks the end as closed, so that TearDown does not close the number again after the
            // system may have given it to another file.
            fds_[1] = -1;
        }
    }
    int readEnd() const { return fds_[0]; }

  private:
    int fds_[2] = {-1, -1};
};

TEST_F(KeyDecoderInput, ReadsWhatHasArrived) {
    KeyDecoder decoder = KeyDecoder::forTerminal(readEnd());
    write("q" + csi("A"));
    EXPECT_TRUE(decoder.readAvailable());
    EXPECT_EQ(takeText(decoder), typed('q'));
    EXPECT_EQ(takeText(decoder), extended(72));
    EXPECT_EQ(takeText(decoder), std::nullopt);
}

TEST_F(KeyDecoderInput, ReturnsAtOnceWhenNothingArrived) {
    KeyDecoder decoder = KeyDecoder::forTerminal(readEnd());
    // True means that the input is still open, not that bytes have come. The writer is open and
    // the pipe empty, so a plain blocking read would hang here.
    EXPECT_TRUE(decoder.readAvailable());
    EXPECT_EQ(takeText(decoder), std::nullopt);
}

TEST_F(KeyDecoderInput, JoinsASequenceSplitAcrossReads) {
    KeyDecoder decoder = KeyDecoder::forTerminal(readEnd());
    write(csi(""));
    EXPECT_TRUE(decoder.readAvailable());
    // The two bytes read so far could still become many keys, so they are kept for the next read.
    EXPECT_EQ(takeText(decoder), std::nullopt);
    write("B");
    EXPECT_TRUE(decoder.readAvailable());
    EXPECT_EQ(takeText(decoder), extended(80));
}

TEST_F(KeyDecoderInput, TellsTheEndOfInputAfterTheLastKeys) {
    KeyDecoder decoder = KeyDecoder::forTerminal(readEnd());
    write("z");
    closeWriter();
    // Bytes written before the close stay readable, so the first read still succeeds. Only the
    // next one meets the end of the input, and the answer stays false when asked again.
    EXPECT_TRUE(decoder.readAvailable());
    EXPECT_FALSE(decoder.readAvailable());
    EXPECT_FALSE(decoder.readAvailable());
    // Keys are taken after the end has been told: reaching it must not throw away what was read
    // before.
    EXPECT_EQ(takeText(decoder), typed('z'));
    EXPECT_EQ(takeText(decoder), std::nullopt);
}

TEST_F(KeyDecoderInput, GivesAPendingEscapeAtOnceWhenTheInputEnds) {
    KeyDecoder decoder = KeyDecoder::forTerminal(readEnd());
    write(esc(""));
    closeWriter();
    EXPECT_TRUE(decoder.readAvailable());
    EXPECT_FALSE(decoder.readAvailable());
    // Nothing can follow the ESC once the input has ended, so it is given as the Escape key
    // without its usual wait. No time is allowed to pass here, and the wait is not asked for.
    EXPECT_EQ(takeText(decoder), typed(27));
}

}  // namespace
}  // namespace zarnobel
