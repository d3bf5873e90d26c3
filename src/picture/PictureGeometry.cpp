/*
 * Picks whole-number scales for the picture and centres it by halving the space left over.
 */
#include "picture/PictureGeometry.h"

#include <algorithm>
#include <cmath>

namespace zarnobel {

PicturePlacement placePicture(int windowWidth, int windowHeight, int largestScale) {
    // A window too small for scale 1 divides to 0, which the max below lifts to 1.
    const int fits = std::min(windowWidth / pictureWidth, windowHeight / pictureHeight);
    return centrePicture(windowWidth, windowHeight, std::max(1, std::min(fits, largestScale)));
}

PicturePlacement centrePicture(int windowWidth, int windowHeight, int scale) {
    return {.scale = scale,
            .left = (windowWidth - pictureWidth * scale) / 2,
            .top = (windowHeight - pictureHeight * scale) / 2};
}

int firstWindowScale(int displayWidth, int displayHeight, double desktopScaling) {
    constexpr double preferredAtScaleOne = 2.0;
    int scale = std::max(1, static_cast<int>(std::lround(preferredAtScaleOne * desktopScaling)));
    // A scaling of 1.25 starts at 3, needing 2208 x 1248; a 1920 x 1080 area brings it down to 2.
    while (scale > 1 &&
           (displayWidth < pictureWidth * scale || displayHeight < pictureHeight * scale)) {
        --scale;
    }
    return scale;
}

}  // namespace zarnobel
