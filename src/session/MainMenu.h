// The main menu that every section returns to, and its dispatch to the sections.
#pragma once

#include <optional>
#include <string>

#include "shell/Console.h"

namespace zarnobel {

// Runs the main menu until the user chooses to exit; ends the program (throws ProgramEnd).
// recipesFile, where given, is read at choice 3 in place of the recipe.lst looked up.
[[noreturn]] void MainMenu(Console& console,
                           const std::optional<std::string>& recipesFile = std::nullopt);

}  // namespace zarnobel
