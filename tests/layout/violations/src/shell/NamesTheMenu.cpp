// A section that includes the menu above it and a section above it: two violations.
#include "app/MainMenu.h"
#include "console/TextScreen.h"
#include "recipes/RecipeViewer.h"
