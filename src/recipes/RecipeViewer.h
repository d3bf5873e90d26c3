// Main-menu choice 3: the recipe list, looked up and read afresh at every visit, and paged at its
// "~" lines.
#pragma once

#include <optional>
#include <string>

#include "shell/Console.h"

namespace zarnobel {

// One visit: returns at the end of the list (after the any-key prompt) or when the user quits
// at a page break. A file that cannot be opened or read ends the program through fatalError.
// namedFile is read in place of the recipe.lst that the lookup finds.
void RecipeViewer(Console& console, const std::optional<std::string>& namedFile = std::nullopt);

}  // namespace zarnobel
