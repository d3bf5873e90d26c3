// Whether a screenshot of the window shows a screen: at scale 2, every pixel as the font table
// and the CGA palette give it.
#pragma once

#include <functional>

#include "ReferencePicture.h"
#include "WindowHarness.h"
#include "console/TextScreen.h"

namespace zarnobel {

inline std::function<bool(const e2e::Screenshot&)> shows(const TextScreen& screen) {
    return [&screen](const e2e::Screenshot& shot) {
        constexpr int scale = 2;
        if (shot.width != reference::pictureWide * scale ||
            shot.height != reference::pictureHigh * scale) {
            return false;
        }
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                if (shot.at(x, y) != reference::pixelAt(screen.grid(), screen.border(), true,
                                                        x / scale, y / scale)) {
                    return false;
                }
            }
        }
        return true;
    };
}

}  // namespace zarnobel
