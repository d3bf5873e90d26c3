// Where the text display's picture stands in a window: 80 x 25 cells of 9 x 16 pixels inside a
// border of 8 pixels, at the largest whole scale that fits (and that the screen can show),
// centred.
#pragma once

#include <limits>

namespace zarnobel {

inline constexpr int cellWidth = 9;
inline constexpr int cellHeight = 16;
inline constexpr int borderWidth = 8;
inline constexpr int pictureWidth = 80 * cellWidth + 2 * borderWidth;    // 736
inline constexpr int pictureHeight = 25 * cellHeight + 2 * borderWidth;  // 416

struct PicturePlacement {
    int scale;
    int left;  // negative where the window is smaller than the picture at scale 1
    int top;
};

// The largest whole scale of at least 1, and at most `largestScale`, at which the picture fits
// the window, centred in it.
PicturePlacement placePicture(int windowWidth, int windowHeight,
                              int largestScale = std::numeric_limits<int>::max());

// The picture at `scale`, centred in the window.
PicturePlacement centrePicture(int windowWidth, int windowHeight, int scale);

// The scale of the first window: 2 times the desktop's own scaling (rounded), or the largest
// below it that the display's usable area holds, at least 1.
int firstWindowScale(int displayWidth, int displayHeight, double desktopScaling = 1.0);

}  // namespace zarnobel
