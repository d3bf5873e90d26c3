// The scaling the desktop applies to what it draws: a whole factor in GDK_SCALE, or the X
// resource Xft.dpi, 96 to a factor of 1 (192 on a desktop scaled twice).
#pragma once

#include <string_view>

namespace zarnobel {

// The factor from GDK_SCALE, where it is a whole number of at least 1, else from the Xft.dpi
// line of the X resources (the resource manager's string: "Xft.dpi:\t192\n..."); 1 where
// neither says.
double desktopScaling(std::string_view gdkScale, std::string_view xResources);

}  // namespace zarnobel
