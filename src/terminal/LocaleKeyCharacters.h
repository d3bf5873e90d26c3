// What the bytes beyond ASCII that a terminal sends for typed characters stand for: UTF-8, or
// in an 8-bit locale (Latin-1 and its kin) each byte one character of the locale's set.
#pragma once

#include <array>
#include <optional>

namespace zarnobel {

// The character of each byte 0x80 to 0xFF; 0 where the byte is none (a C1 control).
using EightBitCharacters = std::array<char32_t, 128>;

// Nothing where the bytes are UTF-8: in a UTF-8 locale, and in one whose character set has
// nothing beyond ASCII (the C locale, in whose terminal UTF-8 is the likeliest input).
std::optional<EightBitCharacters> eightBitCharactersOfEnvironment();

}  // namespace zarnobel
