// The window display for the program entry, without SDL's headers: the window is opened with the
// display; there is no display to open it on, WindowUnavailable is thrown.
#pragma once

#include <functional>
#include <memory>

#include "console/Display.h"

namespace zarnobel {

// `beep` sounds the bell, which the window has none of its own for.
std::unique_ptr<Display> openWindowDisplay(std::function<void()> beep);

}  // namespace zarnobel
