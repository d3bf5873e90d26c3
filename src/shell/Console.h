// The three console services every screen draws, waits and sounds with.
#pragma once

#include "console/Keyboard.h"
#include "console/TextScreen.h"
#include "sound/TunePlayer.h"

namespace zarnobel {

struct Console {
    TextScreen& screen;
    Keyboard& keyboard;
    TunePlayer& player;
};

}  // namespace zarnobel
