// The framed welcome screen shown once at start, with the intro tune.
#pragma once

#include "shell/Console.h"

namespace zarnobel {

void TitleScreen(Console& console);

}  // namespace zarnobel
