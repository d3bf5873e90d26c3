/*
 * Turns XPM rows into ARGB pixels: the header gives the counts, the colour rows fill a table
 * indexed by character, and each pixel is looked up in that table. The helpers answer nullopt for
 * text they cannot read and iconPixels turns that into an empty icon, so a caller gets a whole
 * picture or none.
 */
#include "window/WindowIcon.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <optional>

namespace zarnobel {
namespace {

struct DrawingSize {
    int width = 0;
    int height = 0;
    int colours = 0;
};

// Takes the number off the front of text, so repeated calls walk along the header.
std::optional<int> numberAt(std::string_view& text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{}) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

// "16 16 6 1": one character a pixel.
std::optional<DrawingSize> sizeOf(std::string_view header) {
    const auto width = numberAt(header);
    const auto height = numberAt(header);
    const auto colours = numberAt(header);
    const auto charactersPerPixel = numberAt(header);
    // A missing fourth number fails here too, since an empty optional does not equal 1.
    if (!width || !height || !colours || charactersPerPixel != 1 || *width <= 0 || *height <= 0) {
        return std::nullopt;
    }
    return DrawingSize{*width, *height, *colours};
}

// "W c #FFFFFF" or "  c None", as 0xAARRGGBB.
std::optional<std::uint32_t> colourOf(std::string_view definition) {
    if (definition.size() < 4 || definition.substr(1, 3) != " c ") {
        return std::nullopt;
    }
    const std::string_view value = definition.substr(4);
    if (value == "None") {
        return 0;  // transparent
    }
    std::uint32_t rgb = 0;
    if (value.size() != 7 || value.front() != '#' ||
        std::from_chars(value.data() + 1, value.data() + 7, rgb, 16).ec != std::errc{}) {
        return std::nullopt;
    }
    return 0xFF000000U | rgb;
}

}  // namespace

IconPixels iconPixels(const std::vector<std::string_view>& drawing, int scale) {
    const auto size = drawing.empty() ? std::nullopt : sizeOf(drawing.front());
    // A header of "16 16 6 1" asks for 1 + 6 + 16 = 23 rows; one row more is refused as well as
    // one fewer.
    if (!size || drawing.size() != 1 + static_cast<std::size_t>(size->colours) +
                                       static_cast<std::size_t>(size->height)) {
        return {};
    }
    // An empty entry is a character the drawing never defined, unlike a defined transparent one,
    // which holds 0.
    std::array<std::optional<std::uint32_t>, 256> palette{};
    for (int index = 1; index <= size->colours; ++index) {
        const std::string_view definition = drawing[static_cast<std::size_t>(index)];
        const auto colour = colourOf(definition);
        if (!colour) {
            return {};
        }
        palette[static_cast<unsigned char>(definition.front())] = colour;
    }
    IconPixels icon{size->width * scale, size->height * scale, {}};
    icon.argb.reserve(static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height));
    for (int y = 0; y < icon.height; ++y) {
        // Integer division repeats each row and column scale times: with six colours at scale 2, y
        // 0 and 1 both read row 1 + 6 + 0 = 7.
        const std::string_view row = drawing[1 + static_cast<std::size_t>(size->colours) +
                                             static_cast<std::size_t>(y / scale)];
        if (row.size() != static_cast<std::size_t>(size->width)) {
            return {};
        }
        for (int x = 0; x < icon.width; ++x) {
            const auto& colour =
                palette[static_cast<unsigned char>(row[static_cast<std::size_t>(x / scale)])];
            if (!colour) {
                return {};
            }
            icon.argb.push_back(*colour);
        }
    }
    return icon;
}

}  // namespace zarnobel
