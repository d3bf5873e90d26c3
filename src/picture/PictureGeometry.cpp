/*
 * Works out scale and corner from window or display size in whole numbers; placePicture picks the
 * scale and leaves the centring to centrePicture.
 */
#include "picture/PictureGeometry.h"

#include <algorithm>

namespace zarnobel {

PicturePlacement placePicture(int windowWidth, int windowHeight, int largestScale) {
    const int fits = std::min(windowWidth / pictureWidth, windowHeight / pictureHeight);
    // The outer max wins over both limits: a window 700 wide gives fits 0, raised to 1, and left
    // becomes -18.
    return centrePicture(windowWidth, windowHeight, std::max(1, std::min(fits, largestScale)));
}

PicturePlacement centrePicture(int windowWidth, int windowHeight, int scale) {
    return {.scale = scale,
            .left = (windowWidth - pictureWidth * scale) / 2,
            .top = (windowHeight - pictureHeight * scale) / 2};
}

int firstWindowScale(int displayWidth, int displayHeight) {
    constexpr int preferred = 2;
    // At scale 2 the picture takes 1472 x 832 pixels.
    const bool room =
        displayWidth >= pictureWidth * preferred && displayHeight >= pictureHeight * preferred;
    return room ? preferred : 1;
}

}  // namespace zarnobel
