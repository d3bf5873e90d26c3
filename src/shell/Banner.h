// The framed three-row heading of the sub-menus, the supply sources pages and the exit screen.
#pragma once

#include <string_view>

#include "console/TextScreen.h"

namespace zarnobel {

struct BannerTitle {
    std::string_view text;
    int column;
    Color foreground;
    Color background;
};

// Draws the banner on a screen that has just been cleared.
void drawBanner(TextScreen& screen, const BannerTitle& title);

}  // namespace zarnobel
