#include "terminal/KeyParser.h"

#include <array>
#include <optional>
#include <utility>

namespace zarnobel {
namespace {

using Result = ParsedKey::Result;

constexpr unsigned char escape = 0x1B;
constexpr unsigned char eightBitSs3 = 0x8F;
constexpr unsigned char eightBitDcs = 0x90;
constexpr unsigned char stringTerminator = 0x9C;
constexpr unsigned char eightBitCsi = 0x9B;
constexpr unsigned char eightBitOsc = 0x9D;
constexpr unsigned char firstUtf8Lead = 0xA0;  // the bytes below are characters by themselves
constexpr long replacementCharacter = 0xFFFD;
// An X10 mouse report, CSI M, is followed by three bytes of any value.
constexpr std::size_t mouseReportBytes = 3;
// No parameter of a key comes near it; a longer number stays at it.
constexpr long largestParameter = 1'000'000'000'000;

ParsedKey keyOf(const TerminalKey& key, std::size_t length) {
    return {.result = Result::key, .length = length, .key = key};
}

ParsedKey needsMore() {
    return {.result = Result::needsMore, .length = 0, .key = {}};
}

TerminalKey named(NamedKey key, long modifiers = 0) {
    return TerminalKey::key(key, modifiers);
}

// A byte or code point by itself: a control code is Ctrl with its letter (as lower case) or
// sign, but for Tab, Enter and Escape; NUL is Ctrl-Space, DEL Backspace, a C1 code Ctrl-Alt with
// the letter of its C0 code.
TerminalKey keyForCodePoint(long codePoint) {
    constexpr long c0End = 0x20;
    constexpr long controlToLetter = 0x40;
    constexpr long del = 0x7F;
    constexpr long c1Start = 0x80;
    constexpr long c1End = 0xA0;
    switch (codePoint) {
        case 0:
            return TerminalKey::character(' ', TerminalKey::ctrl);
        case '\t':
            return named(NamedKey::tab);
        case '\r':
            return named(NamedKey::enter);
        case escape:
            return named(NamedKey::escape);
        case del:
            return named(NamedKey::backspace);
        default:
            break;
    }
    if (codePoint < 0) {
        return TerminalKey::none();
    }
    if (codePoint < c0End) {
        const long sign = codePoint + controlToLetter;
        const bool letter = sign >= 'A' && sign <= 'Z';
        return TerminalKey::character(letter ? sign + ('a' - 'A') : sign, TerminalKey::ctrl);
    }
    if (codePoint >= c1Start && codePoint < c1End) {
        return TerminalKey::character(codePoint - controlToLetter,
                                      TerminalKey::ctrl | TerminalKey::alt);
    }
    return TerminalKey::character(codePoint);
}

// The keys that CSI and SS3 sequences name by their final byte alone.
std::optional<TerminalKey> keyOfFinal(unsigned char final) {
    switch (final) {
        case 'A':
            return named(NamedKey::up);
        case 'B':
            return named(NamedKey::down);
        case 'C':
            return named(NamedKey::right);
        case 'D':
            return named(NamedKey::left);
        case 'E':
            return TerminalKey::none();  // the keypad's 5 without Num Lock
        case 'F':
            return named(NamedKey::end);
        case 'H':
            return named(NamedKey::home);
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return TerminalKey::function(final - 'P' + 1);
        case 'Z':
            return named(NamedKey::tab, TerminalKey::shift);
        default:
            return std::nullopt;
    }
}

// The keypad in application mode (SS3 and a letter), its keys as the characters they type.
std::optional<TerminalKey> keypadKeyOfSs3(unsigned char final) {
    constexpr std::string_view finals = "Xjklmnopqrstuvwxy";
    constexpr std::string_view characters = "=*+,-./0123456789";
    if (final == 'M') {
        return named(NamedKey::keypadEnter);
    }
    const std::size_t at = finals.find(static_cast<char>(final));
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    return TerminalKey::character(characters[at]);
}

// The keys of CSI number ~, by number: the VT220's editing keys and its function keys.
std::optional<TerminalKey> keyOfTildeNumber(long number) {
    constexpr auto editingKeys = std::to_array<NamedKey>(
        {NamedKey::home, NamedKey::insert, NamedKey::del, NamedKey::end, NamedKey::pageUp,
         NamedKey::pageDown, NamedKey::home, NamedKey::end});
    // F1 to F20 as numbered from 11 on, with the gaps of the VT220's keyboard.
    constexpr auto functionKeyNumbers = std::to_array<long>(
        {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24, 25, 26, 28, 29, 31, 32, 33, 34});
    if (number >= 1 && number <= static_cast<long>(editingKeys.size())) {
        return named(editingKeys[static_cast<std::size_t>(number - 1)]);
    }
    for (std::size_t index = 0; index < functionKeyNumbers.size(); ++index) {
        if (functionKeyNumbers[index] == number) {
            return TerminalKey::function(static_cast<long>(index) + 1);
        }
    }
    return std::nullopt;
}

// What a CSI sequence holds between its introducer and its final byte.
struct CsiParameters {
    static constexpr long missing = -1;
    char marker = 0;  // a private marker ("<" to "?") before the parameters
    bool intermediate = false;
    std::size_t count = 0;  // parameters, an empty last one not counted
    std::array<long, 3> first{missing, missing, missing};

    [[nodiscard]] long at(std::size_t index) const {
        return index < count ? first.at(index) : missing;
    }
    // The second parameter is the modifiers, plus one.
    [[nodiscard]] long modifiers() const {
        const long parameter = at(1);
        return parameter != missing ? parameter - 1 : 0;
    }
};

bool isDigit(unsigned char byte) {
    return byte >= '0' && byte <= '9';
}

bool isFinal(unsigned char byte) {
    return byte >= 0x40 && byte <= 0x7F;
}

// Numbers separated by ";"; any other byte is passed over, and an intermediate byte ends them.
CsiParameters parametersOf(std::string_view bytes) {
    CsiParameters parameters;
    std::size_t at = 0;
    if (!bytes.empty() && bytes[0] >= '<' && bytes[0] <= '?') {
        parameters.marker = bytes[0];
        at = 1;
    }
    bool present = false;
    long value = CsiParameters::missing;
    const auto store = [&parameters](long number) {
        if (parameters.count < parameters.first.size()) {
            parameters.first.at(parameters.count) = number;
        }
        ++parameters.count;
    };
    for (; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (isDigit(byte)) {
            value = present ? std::min(value * 10 + (byte - '0'), largestParameter) : byte - '0';
            present = true;
        } else if (byte == ';') {
            store(present ? value : CsiParameters::missing);
            present = false;
        } else if (byte >= 0x20 && byte <= 0x2F) {
            parameters.intermediate = true;
            break;
        }
    }
    if (present) {
        store(value);
    }
    return parameters;
}

// The key a whole CSI sequence names, if any: the modifiers are its second parameter. With the
// final "~", the first names the key; 27 is xterm's form for any key with modifiers, whose third
// is the key's code point. With "u", the first is the key's code point.
TerminalKey keyOfCsi(const CsiParameters& parameters, unsigned char final) {
    const long modifiers = parameters.modifiers();
    const auto withModifiers = [modifiers](TerminalKey key) {
        key.modifiers |= modifiers;
        return key;
    };
    constexpr long anyKeyWithModifiers = 27;
    const bool plain = parameters.marker == 0 && !parameters.intermediate;
    if (final == 'R' && parameters.marker == '?' && !parameters.intermediate) {
        return TerminalKey::none();  // a cursor position report
    }
    if (const std::optional<TerminalKey> key = keyOfFinal(final)) {
        return withModifiers(*key);
    }
    if (final == '~' && parameters.count > 0) {
        if (parameters.at(0) == anyKeyWithModifiers) {
            return parameters.count > 2 ? withModifiers(keyForCodePoint(parameters.at(2)))
                                        : TerminalKey::none();
        }
        return withModifiers(keyOfTildeNumber(parameters.at(0)).value_or(TerminalKey::none()));
    }
    if (final == 'u' && plain && parameters.count > 0) {
        return withModifiers(keyForCodePoint(parameters.at(0)));
    }
    return TerminalKey::none();  // mouse reports, replies, sequences of no key
}

// CSI (ESC [ or its 8-bit byte) up to its final byte, introduced by the first `intro` bytes.
ParsedKey csiSequence(std::string_view bytes, std::size_t intro, bool force) {
    std::size_t end = intro;
    while (end < bytes.size() && !isFinal(static_cast<unsigned char>(bytes[end]))) {
        ++end;
    }
    if (end == bytes.size()) {
        return force ? keyOf(TerminalKey::character('[', TerminalKey::alt), intro) : needsMore();
    }
    const auto final = static_cast<unsigned char>(bytes[end]);
    const CsiParameters parameters = parametersOf(bytes.substr(intro, end - intro));
    const bool x10Mouse =
        final == 'M' && parameters.marker == 0 && !parameters.intermediate && parameters.count < 3;
    if (x10Mouse) {
        const std::size_t length = end + 1 + mouseReportBytes;
        return length <= bytes.size() ? keyOf(TerminalKey::none(), length) : needsMore();
    }
    return keyOf(keyOfCsi(parameters, final), end + 1);
}

// SS3 (ESC O or its 8-bit byte) and one final byte.
ParsedKey ss3Sequence(std::string_view bytes, std::size_t intro, bool force) {
    if (bytes.size() <= intro) {
        return force ? keyOf(TerminalKey::character('O', TerminalKey::alt), bytes.size())
                     : needsMore();
    }
    const auto final = static_cast<unsigned char>(bytes[intro]);
    std::optional<TerminalKey> key = keyOfFinal(final);
    if (!key) {
        key = keypadKeyOfSs3(final);
    }
    return key ? keyOf(*key, intro + 1) : ParsedKey{};
}

// A control string (DCS or OSC) up to its string terminator: a reply, no key.
ParsedKey controlString(std::string_view bytes, std::size_t intro) {
    for (std::size_t at = intro; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte == stringTerminator) {
            return keyOf(TerminalKey::none(), at + 1);
        }
        if (byte == escape && at + 1 < bytes.size() && bytes[at + 1] == '\\') {
            return keyOf(TerminalKey::none(), at + 2);
        }
    }
    return needsMore();
}

struct Utf8Character {
    long codePoint = replacementCharacter;
    std::size_t length = 1;
    bool cutShort = false;  // the bytes end before the character does
};

std::size_t utf8Length(long codePoint) {
    constexpr std::array<long, 5> limits = {0x80, 0x800, 0x10000, 0x200000, 0x4000000};
    std::size_t length = 1;
    for (const long limit : limits) {
        if (codePoint < limit) {
            return length;
        }
        ++length;
    }
    return length;
}

// A character in UTF-8, as the lead byte announces it (up to six bytes); one that is not well
// formed is the replacement character, a continuation byte out of place one by itself.
Utf8Character utf8CharacterOf(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    constexpr std::array<unsigned char, 5> leads = {0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
    constexpr std::array<unsigned char, 5> masks = {0x1F, 0x0F, 0x07, 0x03, 0x01};
    std::size_t length = 0;
    for (std::size_t index = 0; index < leads.size(); ++index) {
        if (lead >= leads.at(index) && (index + 1 == leads.size() || lead < leads.at(index + 1))) {
            length = index + 2;
        }
    }
    if (length == 0 || lead >= 0xFE) {
        return {};
    }
    long codePoint = lead & masks.at(length - 2);
    for (std::size_t at = 1; at < length; ++at) {
        if (at >= bytes.size()) {
            return {.codePoint = replacementCharacter, .length = bytes.size(), .cutShort = true};
        }
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte < 0x80 || byte >= 0xC0) {
            return {.codePoint = replacementCharacter, .length = at, .cutShort = false};
        }
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    const bool nonCharacter = codePoint == 0xFFFE || codePoint == 0xFFFF;
    if (length > utf8Length(codePoint) || surrogate || nonCharacter) {
        codePoint = replacementCharacter;
    }
    return {.codePoint = codePoint, .length = length, .cutShort = false};
}

}  // namespace

KeyParser::KeyParser(std::vector<TerminfoKey> terminfoKeys, bool utf8)
    : terminfoKeys_(std::move(terminfoKeys)), utf8_(utf8) {
    for (const TerminfoKey& key : terminfoKeys_) {
        terminfoFirstBytes_.set(static_cast<unsigned char>(key.bytes[0]));
        terminfoKeyBeginsWithTwoEscapes_ =
            terminfoKeyBeginsWithTwoEscapes_ || key.bytes.starts_with("\x1b\x1b");
    }
}

// Escape before a key is Alt with it; the key after the Escapes is read as at the start, so that
// Escape before a sequence is Alt with the sequence's key. An Escape before another begins no
// sequence, so a run of them is passed over at once, however long it grows while it waits.
ParsedKey KeyParser::parse(std::string_view bytes, bool force) const {
    for (std::size_t start = 0; start < bytes.size(); ++start) {
        const std::string_view rest = bytes.substr(start);
        if (!terminfoKeyBeginsWithTwoEscapes_ && rest.starts_with("\x1b\x1b")) {
            continue;
        }
        ParsedKey parsed = plain(rest, force);
        if (parsed.result == Result::nothing) {
            continue;  // an Escape before more bytes
        }
        if (parsed.result == Result::key && start > 0) {
            parsed.key.modifiers |= TerminalKey::alt;
            parsed.length += start;
        }
        return parsed;
    }
    return {};
}

// The key at the very start of the bytes, or nothing where they are an Escape before more.
ParsedKey KeyParser::plain(std::string_view bytes, bool force) const {
    const bool mayBeTerminfoKey = terminfoFirstBytes_.test(static_cast<unsigned char>(bytes[0]));
    const TerminfoMatch match =
        mayBeTerminfoKey ? matchTerminfoKey(terminfoKeys_, bytes) : TerminfoMatch{};
    if (match.key != nullptr) {
        return keyOf(match.key->key, match.key->bytes.size());
    }
    const ParsedKey parsed = sequence(bytes, force);
    if (parsed.result == Result::key) {
        return parsed;
    }
    if (!force && (match.begun || parsed.result == Result::needsMore)) {
        return needsMore();
    }
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first == escape) {
        if (bytes.size() > 1) {
            return {};
        }
        return force ? keyOf(named(NamedKey::escape), 1) : needsMore();
    }
    if (first < firstUtf8Lead) {
        return keyOf(keyForCodePoint(first), 1);
    }
    return character(bytes, force);
}

ParsedKey KeyParser::sequence(std::string_view bytes, bool force) const {
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first == escape) {
        if (bytes.size() < 2) {
            return {};
        }
        switch (bytes[1]) {
            case 'O':
                return ss3Sequence(bytes, 2, force);
            case 'P':
            case ']':
                return controlString(bytes, 2);
            case '[':
                return csiSequence(bytes, 2, force);
            default:
                return {};
        }
    }
    switch (first) {
        case eightBitSs3:
            return ss3Sequence(bytes, 1, force);
        case eightBitDcs:
        case eightBitOsc:
            return controlString(bytes, 1);
        case eightBitCsi:
            return csiSequence(bytes, 1, force);
        default:
            return {};
    }
}

// A character beyond ASCII: UTF-8, or one byte of the locale's 8-bit set.
ParsedKey KeyParser::character(std::string_view bytes, bool force) const {
    if (!utf8_) {
        return keyOf(TerminalKey::character(static_cast<unsigned char>(bytes[0])), 1);
    }
    const Utf8Character character = utf8CharacterOf(bytes);
    if (character.cutShort && !force) {
        return needsMore();
    }
    return keyOf(keyForCodePoint(character.codePoint), character.length);
}

}  // namespace zarnobel
