// The window's font: the 256 glyphs of code page 437, 8 x 16 pixels each, one byte a row from the
// top with the leftmost pixel in the high bit. Generated at build time from the vgabios package.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zarnobel {

inline constexpr int glyphWidth = 8;
inline constexpr int glyphHeight = 16;
inline constexpr std::size_t vgaFontBytes = std::size_t{256} * glyphHeight;

extern const std::array<std::uint8_t, vgaFontBytes> vgaFont;

// Row `row` (0 at the top) of the glyph of `code`.
inline std::uint8_t glyphRow(std::uint8_t code, int row) {
    return vgaFont[static_cast<std::size_t>(code) * glyphHeight + static_cast<std::size_t>(row)];
}

}  // namespace zarnobel
