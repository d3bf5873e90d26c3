// Code page 437: every code to the Unicode character that shows it, and typed characters back.
#pragma once

#include <cstdint>
#include <optional>

namespace zarnobel {

// The glyph of a code for display: 0 to 31 and 127 as their pictures; 0, 32 and 255 as blanks.
char32_t cp437ToUnicode(std::uint8_t code);

// The code of a typed character, or nothing where code page 437 has none. Characters below 128
// are their own codes.
std::optional<std::uint8_t> unicodeToCp437(char32_t character);

}  // namespace zarnobel
