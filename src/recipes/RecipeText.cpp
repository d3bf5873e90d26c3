/*
 * Turns the lines of a recipe file into the screen's codes, one call a line, and keeps between
 * calls which encoding the file turned out to have. A line either passes through unchanged or is
 * taken apart one UTF-8 character at a time. One object must be given a file's lines in order, as
 * the first line beyond ASCII settles how the later ones are read.
 */
#include "recipes/RecipeText.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/NearestCp437.h"

namespace zarnobel {
namespace {

bool asciiOnly(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

bool continuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

// The next character of well-formed UTF-8 (no overlong form, no surrogate, nothing beyond
// U+10FFFF), taken off the front; nothing where the bytes are not.
std::optional<char32_t> takeWellFormed(std::string_view& bytes) {
    const auto lead = static_cast<unsigned char>(bytes.front());
    // A 0 marks a byte that can start no character: 0x80 to 0xBF only continue one, and 0xC0 and
    // 0xC1 could only start overlong forms.
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC2 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 0;
    if (length == 0 || bytes.size() < length) {
        return std::nullopt;
    }
    // The mask drops the lead's length bits: for C3 A9 it is 0x1F, which leaves 3, and the loop
    // then makes 3 << 6 | 0x29 = 0xE9.
    char32_t character = length == 1 ? lead : lead & (0x7FU >> length);
    for (std::size_t at = 1; at < length; ++at) {
        const auto next = static_cast<unsigned char>(bytes[at]);
        if (!continuation(next)) {
            return std::nullopt;
        }
        character = character << 6U | (next & 0x3FU);
    }
    // Indexed by length, the least value that needs so many bytes: E0 80 80 decodes to 0, below
    // 0x800, and is refused.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (character < smallest[length] || character > 0x10FFFF ||
        (character >= 0xD800 && character <= 0xDFFF)) {
        return std::nullopt;
    }
    bytes.remove_prefix(length);
    return character;
}

// The line's characters as the screen's codes; nothing where the line is not well-formed UTF-8.
std::optional<std::string> fromUtf8(std::string_view bytes) {
    std::string codes;
    codes.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::optional<char32_t> character = takeWellFormed(bytes);
        if (!character) {
            return std::nullopt;
        }
        // A character without a code is left out and the line goes on; only malformed bytes give
        // up the whole line.
        if (const std::optional<std::uint8_t> code = nearestCp437(*character)) {
            codes += static_cast<char>(*code);
        }
    }
    return codes;
}

}  // namespace

std::string RecipeText::screenCodes(std::string line) {
    if (encoding_ == Encoding::codePage437 || asciiOnly(line)) {
        return line;
    }
    std::optional<std::string> decoded = fromUtf8(line);
    if (encoding_ == Encoding::undecided) {
        encoding_ = decoded ? Encoding::utf8 : Encoding::codePage437;
    }
    // Decoding worked on a view, so the line still holds its original bytes here.
    return decoded ? std::move(*decoded) : line;
}

}  // namespace zarnobel
