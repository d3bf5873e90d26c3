// Main-menu choice 3: the recipe list, read afresh from the working directory and paged at its
// "~" lines.
#pragma once

#include "shell/Console.h"

namespace zarnobel {

// One visit: returns at the end of the list (after the any-key prompt) or when the user quits
// at a page break. A file that cannot be opened or read ends the program through fatalError.
void RecipeViewer(Console& console);

}  // namespace zarnobel
