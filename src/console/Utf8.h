// UTF-8, both ways: the form of a Unicode character, and the next character of a text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zarnobel {

// The number of bytes of the UTF-8 form of a Unicode character.
constexpr int utf8Length(char32_t character) {
    const auto value = static_cast<std::uint32_t>(character);
    return value < 0x80 ? 1 : value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
}

// Appends the UTF-8 form of a Unicode character to a string.
inline void appendUtf8(std::string& out, char32_t character) {
    const auto value = static_cast<std::uint32_t>(character);
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (value >> 18));
        out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

// Takes the next character off the front of a text that is not empty: U+FFFD, and one byte, for
// a sequence that is malformed or cut short.
inline char32_t takeUtf8Character(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    const int length = lead < 0x80         ? 1
                       : lead >> 5 == 0x6  ? 2
                       : lead >> 4 == 0xE  ? 3
                       : lead >> 3 == 0x1E ? 4
                                           : 0;
    if (length == 0 || static_cast<int>(text.size()) < length) {
        text.remove_prefix(1);
        return U'\uFFFD';
    }
    char32_t character = length == 1 ? lead : lead & (0x7FU >> static_cast<unsigned>(length));
    for (int at = 1; at < length; ++at) {
        const auto next = static_cast<unsigned char>(text[static_cast<std::size_t>(at)]);
        if (next >> 6 != 0x2) {
            text.remove_prefix(1);
            return U'\uFFFD';
        }
        character = character << 6U | (next & 0x3FU);
    }
    text.remove_prefix(static_cast<std::size_t>(length));
    return character;
}

}  // namespace zarnobel
