// The three console services every screen draws, waits and sounds with, and the display's way
// to show the screen at once.
#pragma once

#include <functional>
#include <string>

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
    // Before each read of a file: waits until the descriptor has something to read, answering the
    // display meanwhile (a close ends the program); false when a key that `leaves` names has been
    // typed, which is then taken with the keys typed before it. Empty where reads need no wait.
    using KeyTest = bool (*)(const std::string& keyText);
    // When that key is looked for: only once the read would wait (before a file's first block,
    // so that a key typed ahead answers its page break), or before every read, so that a file
    // that never makes a read wait can be left all the same.
    enum class LeaveLook { onceReadWaits, beforeEveryRead };
    std::function<bool(int fd, KeyTest leaves, LeaveLook look)> awaitFile;
};

}  // namespace zarnobel
