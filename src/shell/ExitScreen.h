// The closing screen: a banner of thanks, then the end of the program.
#pragma once

#include "console/TextScreen.h"

namespace zarnobel {

// Draws the screen and ends the program with status 0 (throws ProgramEnd).
[[noreturn]] void ExitScreen(TextScreen& screen);

}  // namespace zarnobel
