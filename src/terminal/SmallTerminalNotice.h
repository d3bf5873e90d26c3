// The notice shown in a terminal too small for the screen, laid out for the window it has.
#pragma once

#include <string>
#include <vector>

namespace zarnobel {

// The lines of the longest form of the notice that fits the window, wrapped at word boundaries;
// no lines where not even the shortest form fits.
std::vector<std::u32string> smallTerminalNotice(int columns, int rows);

}  // namespace zarnobel
