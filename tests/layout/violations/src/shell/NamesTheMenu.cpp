// A section that includes the session above it and a section above it: two violations.
#include "console/TextScreen.h"
#include "recipes/RecipeViewer.h"
#include "session/MainMenu.h"
