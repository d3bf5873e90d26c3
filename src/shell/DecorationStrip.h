// The seven shade glyphs that decorate the title screen and the banner.
#pragma once

#include <string>

namespace zarnobel {

inline std::string decorationStrip() {
    return std::string{static_cast<char>(176), static_cast<char>(177), static_cast<char>(178),
                       static_cast<char>(219), static_cast<char>(178), static_cast<char>(177),
                       static_cast<char>(176)};
}

}  // namespace zarnobel
