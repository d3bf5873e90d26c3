// A section that includes a section beside it: one violation; the shell below it is allowed.
#include "recipes/RecipeFile.h"
#include "shell/Prompts.h"
