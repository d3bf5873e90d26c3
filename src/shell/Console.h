// The three console services every screen draws, waits and sounds with, and the display's way
// to show the screen at once.
#pragma once

#include <functional>

#include "console/Keyboard.h"
#include "console/TextScreen.h"
#include "sound/TunePlayer.h"

namespace zarnobel {

struct Console {
    TextScreen& screen;
    Keyboard& keyboard;
    TunePlayer& player;
    // Shows the screen as it is now, as before every wait; for work that runs long without
    // waiting, such as reading a huge file. Empty where nothing needs showing.
    std::function<void()> present;
};

}  // namespace zarnobel
