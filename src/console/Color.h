// The sixteen colours of the colour text display, by their numbers; a foreground that blinks is
// its colour plus 16.
#pragma once

namespace zarnobel {

// A number out of range, such as Color{32}, is one that setColors refuses.
enum class Color : int {
    black = 0,
    blue = 1,
    green = 2,
    cyan = 3,
    red = 4,
    magenta = 5,
    brown = 6,
    lightGrey = 7,
    darkGrey = 8,
    lightBlue = 9,
    lightGreen = 10,
    lightCyan = 11,
    lightRed = 12,
    lightMagenta = 13,
    yellow = 14,
    brightWhite = 15,
};

inline constexpr int blinkOffset = 16;

constexpr int colorNumber(Color color) {
    return static_cast<int>(color);
}

// The foreground that shows the colour blinking.
constexpr Color blinking(Color color) {
    return Color{colorNumber(color) + blinkOffset};
}

}  // namespace zarnobel
