// The ten welcome lines of the title screen: five at rows 4 to 8, five at rows 10 to 14.
#pragma once

#include <array>
#include <string>

namespace zarnobel {

struct WelcomeLine {
    int row;
    std::string text;
};

std::array<WelcomeLine, 10> welcomeLines();

}  // namespace zarnobel
