// The seven shade glyphs that decorate the title screen and the banner.
#pragma once

#include <string>

#include "console/BoxGlyphs.h"

namespace zarnobel {

inline std::string decorationStrip() {
    std::string strip;
    for (const int code :
         {cp437::lightShade, cp437::mediumShade, cp437::darkShade, cp437::fullBlock,
          cp437::darkShade, cp437::mediumShade, cp437::lightShade}) {
        strip += static_cast<char>(code);
    }
    return strip;
}

}  // namespace zarnobel
