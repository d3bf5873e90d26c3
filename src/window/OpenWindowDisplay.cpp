/*
 * Creates the WindowDisplay and returns it as a plain Display, which the caller then owns.
 */
#include "window/OpenWindowDisplay.h"

#include "window/WindowDisplay.h"

namespace zarnobel {

std::unique_ptr<Display> openWindowDisplay(std::function<void()> beep) {
    return std::make_unique<WindowDisplay>(std::move(beep));
}

}  // namespace zarnobel
