/*
 * Works out the shortest SGR sequence that takes the terminal from one pen to another. The
 * parameter texts of the colours are built once per colour depth into static tables, and a
 * sequence under construction holds only views into them. One function chooses the parameters both
 * for writing the bytes and for measuring them, so the lengths a caller compares are those it will
 * get.
 */
#include "terminal/PenCodes.h"

#include <array>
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

    // Shifts by one so that -1, the default colour, finds slot 0 and 15 finds slot 16; the colour
    // must lie in that range.
    [[nodiscard]] std::string_view of(std::int8_t color, bool isBackground) const {
        const std::size_t slot = static_cast<std::size_t>(color) + 1;
        return isBackground ? background[slot] : foreground[slot];
    }
};

// The 256-colour palette's six levels of each channel in its cube, from index 16 on.
constexpr std::array<int, 6> cubeLevels{0, 95, 135, 175, 215, 255};
constexpr int cubeStart = 16;
constexpr int greyStart = 232;  // 24 greys from 8 in steps of 10
constexpr int greyCount = 24;

int distance(const Rgb& color, int red, int green, int blue) {
    const auto square = [](int value) { return value * value; };
    return square(color.red - red) + square(color.green - green) + square(color.blue - blue);
}

// The nearest colour of the cube and the grey ramp, which every 256-colour terminal has alike;
// indices 0 to 15 are the user's own.
int nearestFixedColor(const Rgb& color) {
    int best = cubeStart;
    int bestDistance = distance(color, 0, 0, 0);
    for (int index = cubeStart; index < greyStart + greyCount; ++index) {
        // A cube index is 16 + 36 * red + 6 * green + blue, each a level from 0 to 5. Index 110
        // has offset 94, so levels 2, 3 and 4: the colour 135, 175, 215.
        const int offset = index - cubeStart;
        const int grey = 8 + 10 * (index - greyStart);
        const int candidate =
            index < greyStart ? distance(color, cubeLevels[static_cast<std::size_t>(offset / 36)],
                                         cubeLevels[static_cast<std::size_t>(offset / 6 % 6)],
                                         cubeLevels[static_cast<std::size_t>(offset % 6)])
                              : distance(color, grey, grey, grey);
        // Strictly less, so the lowest index wins a tie and a cube colour goes before an equal
        // grey.
        if (candidate < bestDistance) {
            best = index;
            bestDistance = candidate;
        }
    }
    return best;
}

std::string colorParameter(ColorDepth depth, int color, bool isBackground) {
    if (depth == ColorDepth::palette256) {
        return std::string(isBackground ? "48;5;" : "38;5;") +
               std::to_string(nearestFixedColor(cgaRgb[static_cast<std::size_t>(color)]));
    }
    if (depth == ColorDepth::trueColor) {
        const Rgb rgb = cgaRgb[static_cast<std::size_t>(color)];
        return std::string(isBackground ? "48;2;" : "38;2;") + std::to_string(rgb.red) + ';' +
               std::to_string(rgb.green) + ';' + std::to_string(rgb.blue);
    }
    const int ansi = cgaToAnsi[static_cast<std::size_t>(color)];
    // ANSI colour 12 becomes 94 as a foreground and 104 as a background; colour 4 becomes 34 and
    // 44.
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

// The first call builds all three tables, whatever the depth. They must outlive every
// SgrParameters, whose views point into their strings.
const ColorParameters& parametersFor(ColorDepth depth) {
    static const ColorParameters ansi16 = makeParameters(ColorDepth::ansi16);
    static const ColorParameters palette256 = makeParameters(ColorDepth::palette256);
    static const ColorParameters trueColor = makeParameters(ColorDepth::trueColor);
    return depth == ColorDepth::trueColor    ? trueColor
           : depth == ColorDepth::palette256 ? palette256
                                             : ansi16;
}

// The parameters of one SGR sequence; none where the pen stays as it is.
struct SgrParameters {
    // Four is the most either form needs: blink, 22, foreground and background for a change, or 0,
    // blink and both colours for a reset. add checks no bound, so another attribute needs a larger
    // array.
    std::array<std::string_view, 4> items;
    std::size_t count = 0;

    void add(std::string_view item) { items[count++] = item; }
    // ESC [ the parameters separated by ';' m
    [[nodiscard]] std::size_t length() const {
        if (count == 0) {
            return 0;
        }
        // Three bytes for ESC, [ and m, and a separator between items: "0" and "31" give 3 + 1 + 3
        // = 7. This must match what penChange writes.
        std::size_t total = 3 + (count - 1);
        for (std::size_t index = 0; index < count; ++index) {
            total += items[index].size();
        }
        return total;
    }
};

// The leading 0 already brings back the default colours and stops the blinking, so only what
// differs from that is added.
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
    // The default colour is -1 and so not bright: at sixteen colours, going from 12 to either 4 or
    // the default adds 22.
    return form.depth == ColorDepth::ansi16 ? !bright(to) : to == defaultColor;
}

SgrParameters changeParameters(const std::optional<Pen>& from, const Pen& to, PenForm form) {
    const ColorParameters& parameters = parametersFor(form.depth);
    if (!from) {
        return resetTo(to, parameters);
    }
    SgrParameters delta;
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
    // From a blinking pen with both colours set to the plain default one, the change "25;39;49"
    // takes 11 bytes and the reset "0" takes 4, so the reset goes out. A tie keeps the change.
    return delta.length() <= reset.length() ? delta : reset;
}

}  // namespace

ShortBytes penChange(const std::optional<Pen>& from, const Pen& to, PenForm form) {
    const SgrParameters sgr = changeParameters(from, to, form);
    ShortBytes bytes;
    // Without this, equal pens would send ESC [ m, which terminals take as a full reset.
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

std::size_t penChangeLength(const std::optional<Pen>& from, const Pen& to, PenForm form) {
    return changeParameters(from, to, form).length();
}

}  // namespace zarnobel
