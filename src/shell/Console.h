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
    // display meanwhile (a close ends the program); false when the user's next key is one that
    // `leaves` names, which is then taken. Empty where reads need no wait.
    using KeyTest = bool (*)(const std::string& keyText);
    std::function<bool(int fd, KeyTest leaves)> awaitFile;
};

}  // namespace zarnobel
