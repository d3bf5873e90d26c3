// The code page 437 glyph that shows a Unicode character best: its own glyph, else the nearest
// one (the letter without its marks, the plain line of a box line, "-" for a dash), else "?".
#pragma once

#include <cstdint>
#include <optional>

namespace zarnobel {

// Nothing for a character that takes no cell (a combining mark, a byte order mark). Characters
// below 128 are their own codes; no character beyond them gives a code the screen acts on when
// printed (the bell, the tab, the line ends, the cursor moves).
std::optional<std::uint8_t> nearestCp437(char32_t character);

}  // namespace zarnobel
