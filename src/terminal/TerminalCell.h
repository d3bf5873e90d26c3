// One cell of the terminal's window as the presenter draws it: the Unicode character and its
// colours, where a colour is an index 0 to 15 of the PC text palette or the terminal's default.
#pragma once

#include <cstdint>

namespace zarnobel {

inline constexpr std::int8_t defaultColor = -1;
// A cell whose contents are not known: it matches no cell that is to be shown.
inline constexpr char32_t unknownGlyph = 0x7FFFFFFF;

struct TerminalCell {
    char32_t glyph = U' ';
    std::int8_t foreground = defaultColor;
    std::int8_t background = defaultColor;
    bool blink = false;

    // A blank shows its background alone; its foreground cannot be seen.
    [[nodiscard]] bool blank() const { return glyph == U' ' && !blink; }

    friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

// Whether a cell the terminal shows looks like the cell that is to be shown.
inline bool looksSame(const TerminalCell& shown, const TerminalCell& wanted) {
    if (wanted.blank()) {
        return shown.blank() && shown.background == wanted.background;
    }
    return shown == wanted;
}

}  // namespace zarnobel
