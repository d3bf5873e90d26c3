// The pen the terminal writes with (colours and blink) and the SGR sequence that changes it, from
// colour parameters worked out once for each colour depth.
#pragma once

#include <cstdint>
#include <optional>

#include "terminal/ShortBytes.h"

namespace zarnobel {

// The user's sixteen ANSI colours, the fixed cube and grey ramp of an 88-colour palette (urxvt's
// own) or of the 256-colour one, or 24-bit.
enum class ColorDepth { ansi16, palette88, palette256, trueColor };

struct Pen {
    std::int8_t foreground;  // 0 to 15, or defaultColor
    std::int8_t background;
    bool blink = false;

    friend bool operator==(const Pen&, const Pen&) = default;
};

// The shorter of the change of only what differs and a reset followed by what is set; the
// reset alone where nothing is known of the pen. Empty where the pens are the same.
// How the terminal takes colours: their depth, and whether it shows bright as bold.
struct PenForm {
    ColorDepth depth = ColorDepth::ansi16;
    bool brightIsBold = false;
};

// The pen as the terminal is to show it. In the user's own sixteen colours a bright foreground on
// its own dark colour (light blue on blue) may be the same colour or nearly (urxvt's blues), so
// it is drawn bright white; the Linux console's sixteen are the PC's own and keep it.
Pen shownPen(const Pen& pen, PenForm form);

ShortBytes penChange(const std::optional<Pen>& from, const Pen& to, PenForm form);
// Its length, without building it.
std::size_t penChangeLength(const std::optional<Pen>& from, const Pen& to, PenForm form);

}  // namespace zarnobel
