// The main menu that every section returns to, and its dispatch to the sections.
#pragma once

#include "shell/Console.h"

namespace zarnobel {

// Runs the main menu until the user chooses to exit; ends the program (throws ProgramEnd).
[[noreturn]] void MainMenu(Console& console);

}  // namespace zarnobel
