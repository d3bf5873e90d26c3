/*
 * Turns a change of pen into the shortest SGR sequence it can build. Both pens first become what
 * the terminal is to show; then the change of what differs is weighed against a full reset.
 * Sending a change and measuring one share that choice, so a length asked for beforehand matches
 * the bytes sent later. The colour parameters are texts in a table built once and kept for the
 * program's life, and a sequence only holds views of them.
 */
#include "terminal/PenCodes.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "console/CgaPalette.h"
#include "terminal/TerminalCell.h"

namespace zarnobel {
namespace {

constexpr std::size_t colorSlots = 17;  // the default colour, then the sixteen

struct ColorParameters {
    std::array<std::string, colorSlots> foreground;
    std::array<std::string, colorSlots> background;

    [[nodiscard]] std::string_view of(std::int8_t color, bool isBackground) const {
        // Slot 0 relies on the default colour being -1; colour 15 lands in slot 16, the last one.
        const std::size_t slot = static_cast<std::size_t>(color) + 1;
        return isBackground ? background[slot] : foreground[slot];
    }
};

// A fixed palette beyond the sixteen: a cube of levels for each channel from index 16 on, then a
// ramp of greys, alike in every terminal of its size; indices 0 to 15 are the user's own.
struct FixedPalette {
    std::span<const int> levels;
    std::span<const int> greys;
};
constexpr int cubeStart = 16;
constexpr std::array<int, 6> levels256{0, 95, 135, 175, 215, 255};
constexpr std::array<int, 24> greys256{8,   18,  28,  38,  48,  58,  68,  78,  88,  98,  108, 118,
                                       128, 138, 148, 158, 168, 178, 188, 198, 208, 218, 228, 238};
constexpr std::array<int, 4> levels88{0, 139, 205, 255};
constexpr std::array<int, 8> greys88{46, 92, 115, 139, 162, 185, 208, 231};
constexpr FixedPalette palette256{levels256, greys256};
constexpr FixedPalette palette88{levels88, greys88};

// The squared distance is enough for comparing, so no root is taken.
int distance(const Rgb& color, int red, int green, int blue) {
    const auto square = [](int value) { return value * value; };
    return square(color.red - red) + square(color.green - green) + square(color.blue - blue);
}

// The nearest colour of the palette's cube and grey ramp.
int nearestFixedColor(const Rgb& color, const FixedPalette& palette) {
    const auto side = static_cast<int>(palette.levels.size());
    const int cubeSize = side * side * side;
    int best = cubeStart;
    // Both sizes of cube have level 0 first, so index 16 is black and a valid start for the
    // search.
    int bestDistance = distance(color, 0, 0, 0);
    for (int offset = 0; offset < cubeSize; ++offset) {
        const auto level = [&](int step) { return palette.levels[static_cast<std::size_t>(step)]; };
        // The offset is read as three digits in base `side`, red first. With six levels, offset 67
        // is 1, 5, 1, which gives 95, 255, 95 at index 83.
        const int candidate = distance(color, level(offset / (side * side)),
                                       level(offset / side % side), level(offset % side));
        if (candidate < bestDistance) {
            best = cubeStart + offset;
            bestDistance = candidate;
        }
    }
    for (std::size_t grey = 0; grey < palette.greys.size(); ++grey) {
        const int value = palette.greys[grey];
        // Only a strictly nearer grey replaces the cube's colour, so a tie keeps the lower index.
        // The ramp follows the cube: it starts at 16 + 216 = 232 with 256 colours and at 16 + 64 =
        // 80 with 88.
        if (distance(color, value, value, value) < bestDistance) {
            best = cubeStart + cubeSize + static_cast<int>(grey);
            bestDistance = distance(color, value, value, value);
        }
    }
    return best;
}

// The colour must be 0 to 15, since it indexes the CGA tables; the default colour has its own
// parameters and never comes here.
std::string colorParameter(ColorDepth depth, int color, bool isBackground) {
    if (depth == ColorDepth::palette256 || depth == ColorDepth::palette88) {
        const FixedPalette& palette = depth == ColorDepth::palette88 ? palette88 : palette256;
        return std::string(isBackground ? "48;5;" : "38;5;") +
               std::to_string(nearestFixedColor(cgaRgb[static_cast<std::size_t>(color)], palette));
    }
    if (depth == ColorDepth::trueColor) {
        const Rgb rgb = cgaRgb[static_cast<std::size_t>(color)];
        return std::string(isBackground ? "48;2;" : "38;2;") + std::to_string(rgb.red) + ';' +
               std::to_string(rgb.green) + ';' + std::to_string(rgb.blue);
    }
    const int ansi = cgaToAnsi[static_cast<std::size_t>(color)];
    // ANSI colour 12 as a foreground gives 90 + 4 = 94, and colour 4 as a background gives 40 + 4
    // = 44.
    const int base = ansi < 8 ? (isBackground ? 40 : 30) : (isBackground ? 100 : 90);
    return std::to_string(base + ansi % 8);
}

ColorParameters makeParameters(ColorDepth depth) {
    ColorParameters parameters;
    parameters.foreground[0] = "39";
    parameters.background[0] = "49";
    for (int color = 0; color < 16; ++color) {
        const std::size_t slot = static_cast<std::size_t>(color) + 1;
        parameters.foreground[slot] = colorParameter(depth, color, false);
        parameters.background[slot] = colorParameter(depth, color, true);
    }
    return parameters;
}

const ColorParameters& parametersFor(ColorDepth depth) {
    // The depth's value is the index, so the tables must stand in the order of the enumerators.
    // Being static, they outlive each view taken of their strings.
    static const std::array<ColorParameters, 4> byDepth{
        makeParameters(ColorDepth::ansi16), makeParameters(ColorDepth::palette88),
        makeParameters(ColorDepth::palette256), makeParameters(ColorDepth::trueColor)};
    return byDepth[static_cast<std::size_t>(depth)];
}

// The parameters of one SGR sequence; none where the pen stays as it is.
struct SgrParameters {
    // Four is the most either way needs: blink, 22 and two colours for a change, or 0, blink and
    // two colours for a reset. A further attribute needs a larger array, as add() does not check.
    std::array<std::string_view, 4> items;
    std::size_t count = 0;

    void add(std::string_view item) { items[count++] = item; }
    // ESC [ the parameters separated by ';' m
    [[nodiscard]] std::size_t length() const {
        if (count == 0) {
            return 0;
        }
        // Three bytes for ESC, [ and m, and one for each separator: "0" and "94" make 3 + 1 + 3 =
        // 7.
        std::size_t total = 3 + (count - 1);
        for (std::size_t index = 0; index < count; ++index) {
            total += items[index].size();
        }
        return total;
    }
};

// The 0 must come first because it clears all that stands before it; default colours and a steady
// pen then need no parameter.
SgrParameters resetTo(const Pen& to, const ColorParameters& parameters) {
    SgrParameters sgr;
    sgr.add("0");
    if (to.blink) {
        sgr.add("5");
    }
    if (to.foreground != defaultColor) {
        sgr.add(parameters.of(to.foreground, false));
    }
    if (to.background != defaultColor) {
        sgr.add(parameters.of(to.background, true));
    }
    return sgr;
}

bool bright(std::int8_t color) {
    return color >= 8;
}

// Some terminals (the Linux console) show a bright foreground as a bold one: 90 to 97, or a
// bright RGB or 256-palette colour, turn bold on, and 30 to 37 or 39 leave it on. Going from a
// bright foreground to one these leave as they are turns it off (22) as well.
bool endsBrightness(std::int8_t from, std::int8_t to, PenForm form) {
    if (!form.brightIsBold || !bright(from)) {
        return false;
    }
    // Going from 12 to 4 needs 22 in the sixteen colours, but at the other depths only a return to
    // the default colour does.
    return form.depth == ColorDepth::ansi16 ? !bright(to) : to == defaultColor;
}

SgrParameters changeParameters(const std::optional<Pen>& fromPen, const Pen& toPen, PenForm form) {
    const ColorParameters& parameters = parametersFor(form.depth);
    const Pen to = shownPen(toPen, form);
    if (!fromPen) {
        return resetTo(to, parameters);
    }
    const std::optional<Pen> from = shownPen(*fromPen, form);
    SgrParameters delta;
    // The pens are compared as shown: where 9 on 1 is drawn as 15 on 1, a change between those two
    // sends nothing.
    if (*from == to) {
        return delta;
    }
    if (from->blink != to.blink) {
        delta.add(to.blink ? "5" : "25");
    }
    if (from->foreground != to.foreground) {
        if (endsBrightness(from->foreground, to.foreground, form)) {
            delta.add("22");
        }
        delta.add(parameters.of(to.foreground, false));
    }
    if (from->background != to.background) {
        delta.add(parameters.of(to.background, true));
    }
    const SgrParameters reset = resetTo(to, parameters);
    // From 12 to the default foreground where bright is bold, "22;39" takes 8 bytes and "0" takes
    // 4, so the reset wins. A tie goes to the change.
    return delta.length() <= reset.length() ? delta : reset;
}

}  // namespace

Pen shownPen(const Pen& pen, PenForm form) {
    constexpr std::int8_t brightWhite = 15;
    // The lower bound leaves out black, so 8 on 0 stays as it is, and the default background,
    // whose -1 + 8 would otherwise match foreground 7.
    const bool brightOnItsOwnDark =
        pen.background > 0 && pen.background < 8 && pen.foreground == pen.background + 8;
    if (form.depth != ColorDepth::ansi16 || form.brightIsBold || !brightOnItsOwnDark) {
        return pen;
    }
    return {brightWhite, pen.background, pen.blink};
}

ShortBytes penChange(const std::optional<Pen>& from, const Pen& to, PenForm form) {
    const SgrParameters sgr = changeParameters(from, to, form);
    ShortBytes bytes;
    // Without this return an unchanged pen would send ESC [ m, which terminals take as a full
    // reset.
    if (sgr.count == 0) {
        return bytes;
    }
    bytes.append("\x1b[");
    for (std::size_t index = 0; index < sgr.count; ++index) {
        if (index > 0) {
            bytes.append(';');
        }
        bytes.append(sgr.items[index]);
    }
    bytes.append('m');
    return bytes;
}

// Must stay equal to the size of what penChange returns, since the painter picks its cheapest path
// by this number.
std::size_t penChangeLength(const std::optional<Pen>& from, const Pen& to, PenForm form) {
    return changeParameters(from, to, form).length();
}

}  // namespace zarnobel
